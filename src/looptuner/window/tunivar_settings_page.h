// SPDX-License-Identifier: GPL-3.0-or-later
// The settings comparison page «Правила» of Tunivar's
// window: the start setting, the optimum of the last search that found one
// and every tuning rule, each with its step response's figures and its
// loop's margins (looptuner/setting_comparison.h), each column's best cell
// marked in bold on a pale green ground. The table is computed when the
// page is shown and the inputs or the result have changed since it was
// (never per keystroke); inputs it cannot use show their message in the
// table's place. A double click on a rule's row writes its setting into
// the input page's start fields as the «Підібрати» button writes its own.
#pragma once

#include <QString>
#include <functional>
#include <optional>
#include <string>

#include "looptuner/setting_comparison.h"
#include "looptuner/tunivar_inputs.h"
#include "shell/frame/marked_table_page.h"

namespace veltrane::looptuner {

// The page's rows, texts and marks for `table`, every cell as its text
// (ComparisonText) shows it.
frame::MarkedTable SettingsTable(const SettingsComparison& table);

// What the page reads of the window and where it writes.
struct SettingsPageHooks {
  std::function<InputPage()> inputs;            // the input page's texts, as they are now
  std::function<const TuningTask&()> readTask;  // those texts into the task record; throws EConvertError
  // The setting of the last search that found one, if any.
  std::function<std::optional<ControllerSetting>()> optimum;
  std::function<std::string()> numberFormat;                                     // SearchSettings.numberFormat
  std::function<void(const std::string& Kp, const std::string& Tp)> writeStart;  // edKp, edTp as texts
  // A run is under way: the input page is the run's, nothing is written
  // into it (empty: never).
  std::function<bool()> running;
};

class SettingsPage {
 public:
  // The page is made a child of `parent` (the window's page there for it).
  SettingsPage(SettingsPageHooks hooks, QWidget* parent);

  static QString Caption();

  // The page became the current one: the table anew if what it shows has
  // changed since it was computed.
  void Shown();
  // The table anew, whatever has changed.
  void Refresh();
  // A double click on row `row`: a rule's setting into the start fields,
  // and the table anew; nothing during a run.
  void RowActivated(int row);

  frame::MarkedTablePage* Page() const { return page_; }
  // The rows of the table shown (none while a message shows).
  const SettingsComparison& Comparison() const { return comparison_; }

 private:
  // What the table was computed from.
  struct Inputs {
    InputPage page;
    std::optional<ControllerSetting> optimum;
  };
  static bool Same(const Inputs& a, const Inputs& b);

  SettingsPageHooks hooks_;
  frame::MarkedTablePage* page_ = nullptr;
  SettingsComparison comparison_;
  std::optional<Inputs> computedFrom_;
};

}  // namespace veltrane::looptuner
