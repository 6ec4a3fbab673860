// SPDX-License-Identifier: GPL-3.0-or-later
// Tunivar's methods as cbMethod lists them, in one table that the run and
// tunivar-cli read. The item numbers are the list's rows.
#pragma once

#include <array>
#include <string_view>

#include "shell/run/method_table.h"
#include "shell/search/search_host.h"
#include "shell/search/zero_order.h"

namespace veltrane::looptuner {

struct TuningRunData;  // tuning_run.h: what one search works on

// The two methods. Each copies the task's period and exponent into the
// module settings and builds every loop of its run with them, starts at the
// task's (Kp, Tp), logs one "Kp=/Tp=/I=" line per iteration, and on an end
// through its iteration checks stores the last setting into KpOpt, TpOpt.
// An error is logged as an empty line and "ПОМИЛКА! " + message.
search::MethodEnd RunBlindSearch(const TuningRunData& run, search::SearchHost& host);
search::MethodEnd RunSimplex(const TuningRunData& run, search::SearchHost& host);

using MethodEntry = run::MethodEntry<search::MethodEnd (*)(const TuningRunData& run, search::SearchHost& host)>;

inline constexpr std::array<MethodEntry, 2> kMethodList = {{
    {"Метод сліпого пошуку", "blind", {.step = true, .seed = true}, &RunBlindSearch},
    {"Симплексний метод оптимізації", "simplex", {.step = true}, &RunSimplex},
}};

// cbMethod's texts, item by item.
inline constexpr std::array<std::string_view, kMethodList.size()> kMethodItems = run::Captions(kMethodList);
inline constexpr int kBlindSearchItem = run::ItemNamed(kMethodList, "blind");
inline constexpr int kSimplexItem = run::ItemNamed(kMethodList, "simplex");

// The entry that a run of `item` runs: for no item selected, or one outside
// the list, the blind search, the first.
constexpr const MethodEntry& MethodOfItem(int item) {
  const MethodEntry* entry = run::EntryAt(kMethodList, item);
  return entry != nullptr ? *entry : kMethodList[kBlindSearchItem];
}

}  // namespace veltrane::looptuner
