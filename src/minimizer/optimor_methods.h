// SPDX-License-Identifier: GPL-3.0-or-later
// Optimor's methods as cbMethod lists them: two groups, each under its
// header, in one table that the window, the run and optimor-cli read. The
// item numbers are the list's rows, headers counted.
#pragma once

#include <array>
#include <string_view>

#include "shell/run/method_table.h"
#include "shell/search/zero_order.h"

namespace veltrane::minimizer {

struct RunContext;  // method_context.h: what a run works on

// x(k+1) = x(k) - h grad F(x(k)) with the fixed step h.
search::MethodEnd RunSimplestGradient(RunContext& context);
// The step of each iteration from a line search along -grad F.
search::MethodEnd RunSteepestDescent(RunContext& context);
// Blind random search (Optimor's log lines and error prefix).
search::MethodEnd RunBlindSearch(RunContext& context);
// Regular-simplex search, listing the start simplex first.
search::MethodEnd RunSimplex(RunContext& context);

using MethodEntry = run::MethodEntry<search::MethodEnd (*)(RunContext& context)>;

inline constexpr std::array<MethodEntry, 6> kMethodList = {{
    {"» » » градиентные методы « « «"},
    {"Простейший градиентный метод", "gradient", {.step = true, .gradient = true}, &RunSimplestGradient},
    {"Метод наискорейшего спуска", "steepest", {.gradient = true}, &RunSteepestDescent},  // it finds its own steps
    {"» » » методы нулевого порядка « « «"},
    {"Метод слепого поиска", "blind", {.step = true, .seed = true}, &RunBlindSearch},
    {"Симплексный метод оптимизации", "simplex", {.step = true}, &RunSimplex},
}};

// cbMethod's texts, item by item.
inline constexpr std::array<std::string_view, kMethodList.size()> kMethodItems = run::Captions(kMethodList);
inline constexpr int kSimplestGradientItem = run::ItemNamed(kMethodList, "gradient");
inline constexpr int kSteepestDescentItem = run::ItemNamed(kMethodList, "steepest");
inline constexpr int kBlindSearchItem = run::ItemNamed(kMethodList, "blind");
inline constexpr int kSimplexItem = run::ItemNamed(kMethodList, "simplex");

}  // namespace veltrane::minimizer
