// SPDX-License-Identifier: GPL-3.0-or-later
#include "looptuner/window/tunivar_settings_page.h"

#include <exception>
#include <iterator>
#include <tuple>
#include <utility>

#include "shell/core/numtext.h"

namespace veltrane::looptuner {
namespace {

// Turns a settings comparison into a marked table and keeps it in step with the input page. Shown
// gathers the inputs and the last optimum through the hooks and calls Refresh only if they differ
// from computedFrom_; Refresh reads the task, runs CompareSettings, shows the table and then keeps
// the comparison. RowActivated looks up the shown table's row number in that kept comparison, so
// the two must match row for row.
const QString kNote = QStringLiteral(
    "Показники перехідного процесу (час наростання, перерегулювання, максимум, час регулювання, інтеграли I, IAE, "
    "ISE, ITAE) обчислено за дискретною моделлю, яку симулює програма, з періодом квантування і часом симуляції "
    "задачі; запаси стійкості GM, PM і максимум чутливості Ms — за неперервним контуром. Найкраще значення кожного "
    "стовпця виділено жирним шрифтом на зеленому тлі. Подвійне клацання на рядку правила записує його Kp і Tp у "
    "початкові значення; Ctrl+C копіює таблицю.");

// The test is by exclusion: a row with a new id counts as a rule, and can be written into the
// start fields, unless it is named here.
bool IsRule(const SettingRow& row) { return row.id != "start" && row.id != "optimum"; }

}  // namespace

frame::MarkedTable SettingsTable(const SettingsComparison& table) {
  frame::MarkedTable shown;
  shown.headers << QStringLiteral("Налаштування");
  for (const SettingColumn column : kAllSettingColumns) {
    shown.headers << QString::fromUtf8(ColumnCaption(column, table.setpointChannel));
  }
  for (const SettingRow& row : table.rows) {
    frame::MarkedTable::Row cells;
    cells.cells << QString::fromStdString(row.name);
    if (!row.setting) {
      // The reason spans the row's other cells.
      cells.cells << QString::fromStdString(row.reason);
      // A row without a setting is still pushed, with two cells and no marks, so that row numbers
      // stay those of table.rows.
      shown.rows.push_back(std::move(cells));
      continue;
    }
    for (const SettingColumn column : kAllSettingColumns) {
      cells.cells << QString::fromStdString(FigureText(CellOf(row, column)));
    }
    cells.best.assign(std::size(kAllSettingColumns) + 1, false);
    shown.rows.push_back(std::move(cells));
  }
  for (std::size_t c = 0; c < std::size(kAllSettingColumns); ++c) {
    const std::optional<int> best = table.Best(kAllSettingColumns[c]);
    if (!best || *best < 0 || static_cast<std::size_t>(*best) >= shown.rows.size()) continue;
    std::vector<bool>& marks = shown.rows[static_cast<std::size_t>(*best)].best;
    // Cell 0 is the row's name, so column 0 is marked at index 1; a row that holds only a reason
    // has no marks to set.
    if (!marks.empty()) marks[c + 1] = true;
  }
  shown.text = QString::fromStdString(ComparisonText(table));
  return shown;
}

SettingsPage::SettingsPage(SettingsPageHooks hooks, QWidget* parent) : hooks_(std::move(hooks)) {
  page_ = new frame::MarkedTablePage("pnlRules", {.note = kNote, .copy = QStringLiteral("Копіювати таблицю")}, parent);
  page_->rowActivated = [this](int row) { RowActivated(row); };
}

QString SettingsPage::Caption() { return QStringLiteral("Правила"); }

bool SettingsPage::Same(const Inputs& a, const Inputs& b) {
  // Only these texts and the optimum decide whether the table is stale: another input that the
  // figures came to depend on would have to join them, or Shown would keep old figures.
  auto key = [](const Inputs& in) {
    const TaskTexts& t = in.page.task;
    return std::tie(t.Kobj, t.Tobj, t.Delay, t.Kp, t.Tp, t.Alfa, t.dT, t.StopTime, t.setpointChannel, in.page.accuracy);
  };
  const bool sameOptimum = a.optimum.has_value() == b.optimum.has_value() &&
                           (!a.optimum || (a.optimum->Kp == b.optimum->Kp && a.optimum->Tp == b.optimum->Tp));
  return key(a) == key(b) && sameOptimum;
}

void SettingsPage::Shown() {
  const Inputs now{hooks_.inputs(), hooks_.optimum()};
  if (computedFrom_ && Same(*computedFrom_, now)) return;
  Refresh();
}

void SettingsPage::Refresh() {
  Inputs now{hooks_.inputs(), hooks_.optimum()};
  // Recorded before the attempt, so that inputs that fail count as done too: Shown leaves their
  // message up until something changes.
  computedFrom_ = now;
  try {
    const TuningTask& task = hooks_.readTask();
    SettingsComparison table = CompareSettings(task, now.optimum);
    page_->ShowTable(SettingsTable(table));
    comparison_ = std::move(table);
  } catch (const std::exception& error) {
    // With no rows kept, RowActivated's range check turns down a row number while the message
    // shows.
    comparison_ = {};
    page_->ShowMessage(QStringLiteral("Таблицю не побудовано: %1\nВиправте вхідні дані на сторінці «Вхідні дані».")
                           .arg(QString::fromStdString(error.what())));
  }
}

void SettingsPage::RowActivated(int row) {
  if (hooks_.running && hooks_.running()) return;
  if (row < 0 || static_cast<std::size_t>(row) >= comparison_.rows.size()) return;
  const SettingRow& chosen = comparison_.rows[static_cast<std::size_t>(row)];
  if (!IsRule(chosen) || !chosen.setting) return;
  const std::string format = hooks_.numberFormat();
  hooks_.writeStart(FormatPattern(chosen.setting->Kp, format), FormatPattern(chosen.setting->Tp, format));
  // The start row depends on the fields just written. This comes last because it replaces
  // comparison_, into which chosen refers.
  Refresh();
}

}  // namespace veltrane::looptuner
