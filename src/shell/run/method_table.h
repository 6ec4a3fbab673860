// SPDX-License-Identifier: GPL-3.0-or-later
// A program's method list as one table, in the order its method box shows
// it: each item's caption, the name the command line knows it by, what the
// method reads and the function that runs it. The window fills its list and
// enables its inputs from it, the run calls the item's function, and the
// command line parses --method and writes its usage from it; a new method is
// one more row. An item with neither name nor function is a group header.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>
#include <vector>

namespace veltrane::run {

// What a method reads of the input page besides the objective and the start.
struct MethodNeeds {
  bool step = false;      // the step box: a fixed step, or the first step of a search
  bool gradient = false;  // the exact gradient, and with it the choice of the stop criterion
  bool seed = false;      // the random generator, so its log depends on the generator's state
};

// One item of a method box; `Function` is the program's method signature.
template <class Function>
struct MethodEntry {
  std::string_view caption;       // the item's text, and the method's line in the log
  std::string_view cliName = {};  // the word for --method (the item's number is taken too); "" for a header
  MethodNeeds needs{};
  Function run = nullptr;  // every method has one; a group header runs nothing

  // By the name: under the sanitizers a function's address is no constant.
  constexpr bool IsGroupHeader() const { return cliName.empty(); }
};

// The entry of `item`; nullptr for no selection (-1) or an item outside the list.
template <class Entry, std::size_t N>
constexpr const Entry* EntryAt(const std::array<Entry, N>& list, int item) {
  return item >= 0 && item < static_cast<int>(N) ? &list[static_cast<std::size_t>(item)] : nullptr;
}

// The items of the list's methods, group headers left out, in its order.
template <class Entry, std::size_t N>
std::vector<int> MethodItems(const std::array<Entry, N>& list) {
  std::vector<int> items;
  for (std::size_t i = 0; i < N; ++i)
    if (!list[i].IsGroupHeader()) items.push_back(static_cast<int>(i));
  return items;
}

// The captions in the list's order, as the box shows them.
template <class Entry, std::size_t N>
constexpr std::array<std::string_view, N> Captions(const std::array<Entry, N>& list) {
  std::array<std::string_view, N> captions{};
  for (std::size_t i = 0; i < N; ++i) captions[i] = list[i].caption;
  return captions;
}

// The item of the method named `cliName`. A name the list lacks does not
// compile: the item constants are taken from the table by name.
template <class Entry, std::size_t N>
consteval int ItemNamed(const std::array<Entry, N>& list, std::string_view cliName) {
  for (std::size_t i = 0; i < N; ++i) {
    if (!list[i].IsGroupHeader() && list[i].cliName == cliName) return static_cast<int>(i);
  }
  throw "no method of this name";
}

}  // namespace veltrane::run
