// SPDX-License-Identifier: GPL-3.0-or-later
#include "looptuner/tunivar_stored_settings.h"

#include <array>
#include <type_traits>
#include <utility>

namespace veltrane::looptuner {
namespace {

// The nine texts the settings store keeps, under their keys, in the order
// they are read and written.
template <class Page>
auto StoredTexts(Page& page) {
  using Text = std::conditional_t<std::is_const_v<Page>, const std::string, std::string>;
  namespace k = settings_keys;
  // The pairs point into the caller's page, so one table serves both directions and the page must
  // outlive it. A const page gives pointers to const text, which lets the writer use the table
  // without being able to change the page.
  return std::array<std::pair<const char*, Text*>, 9>{{
      {k::kKobj, &page.task.Kobj},
      {k::kTobj, &page.task.Tobj},
      {k::kDelay, &page.task.Delay},
      {k::kKp, &page.task.Kp},
      {k::kTp, &page.task.Tp},
      {k::kAlfa, &page.task.Alfa},
      {k::kdT, &page.task.dT},
      {k::kStopTime, &page.task.StopTime},
      {k::kStep, &page.step},
  }};
}

constexpr int kStoredMethodDefault = kBlindSearchItem;

}  // namespace

void ReadStoredInputs(const store::TdRegistry& registry, InputPage& page) {
  for (const auto& [key, text] : StoredTexts(page)) *text = registry.ReadStringDef(key, *text);
  // Unlike the texts, a missing key here falls back to the constant, not to the item the page
  // already holds.
  page.accuracy = kAccuracyList.Checked(registry.ReadIntegerDef(settings_keys::kAccuracy, kDefaultAccuracyItem));
  const int method = registry.ReadIntegerDef(settings_keys::kMethod, kStoredMethodDefault);
  // With two methods in the list, 0 and 1 are kept, while 2 or -4 gives -1.
  page.method = method >= 0 && method < static_cast<int>(kMethodItems.size()) ? method : -1;
}

void WriteStoredInputs(store::TdRegistry& registry, const InputPage& page) {
  registry.WriteTogether([&] {
    for (const auto& [key, text] : StoredTexts(page)) registry.WriteString(key, *text);
    registry.WriteInteger(settings_keys::kAccuracy, page.accuracy);
    // No selection is written as -1, which the range test in ReadStoredInputs turns into -1 again.
    registry.WriteInteger(settings_keys::kMethod, page.method);
  });
}

}  // namespace veltrane::looptuner
