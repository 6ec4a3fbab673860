// SPDX-License-Identifier: GPL-3.0-or-later
// The settings table: each setting's figures and margins, the best of each
// column, and the table's text and CSV forms.
#include "looptuner/setting_comparison.h"

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <string_view>

#include "shell/core/numtext.h"

namespace veltrane::looptuner {
namespace {

// Which way a column ranks its numbers.
enum class Rank { kNothing, kSmallest, kLargest };

// The two captions differ only for the peak and final columns, whose quantity depends on the
// channel. The CSV name is the same for both channels, so a reader of the CSV finds the same
// header whatever the task.
struct ColumnText {
  const char* setpointCaption;
  const char* disturbanceCaption;
  const char* csvName;
  Rank rank;
};

// Captions, CSV names and the ranking direction all come from this one switch, so the page, the
// text, the CSV and Best cannot disagree about a column. A new column needs a case here and in
// CellOf, and a place in kAllSettingColumns, which sets the order of output.
ColumnText TextOf(SettingColumn column) {
  switch (column) {
    case SettingColumn::kKp:
      return {"Kp", "Kp", "Kp", Rank::kNothing};
    case SettingColumn::kTp:
      return {"Tp", "Tp", "Tp", Rank::kNothing};
    case SettingColumn::kI:
      return {"I", "I", "I", Rank::kSmallest};
    case SettingColumn::kRise:
      return {"Час наростання", "Час наростання", "rise", Rank::kSmallest};
    case SettingColumn::kOvershoot:
      return {"Перерегулювання, %", "Перерегулювання, %", "overshoot", Rank::kSmallest};
    case SettingColumn::kPeak:
      return {"Максимум", "Макс. відхилення", "peak", Rank::kNothing};
    case SettingColumn::kPeakTime:
      return {"Час максимуму", "Час максимуму", "peak_time", Rank::kSmallest};
    case SettingColumn::kSettling:
      return {"Час регулювання", "Час регулювання", "settling", Rank::kSmallest};
    case SettingColumn::kFinal:
      // The final figure is signed, so ranking it by the smallest would prefer an error of -5 to
      // an error of 0.
      return {"Похибка в кінці", "Вихід в кінці", "final", Rank::kNothing};
    case SettingColumn::kIae:
      return {"IAE", "IAE", "IAE", Rank::kSmallest};
    case SettingColumn::kIse:
      return {"ISE", "ISE", "ISE", Rank::kSmallest};
    case SettingColumn::kItae:
      return {"ITAE", "ITAE", "ITAE", Rank::kSmallest};
    case SettingColumn::kGain:
      return {"Запас за амплітудою", "Запас за амплітудою", "GM", Rank::kLargest};
    case SettingColumn::kPhase:
      return {"Запас за фазою, °", "Запас за фазою, °", "PM", Rank::kLargest};
    case SettingColumn::kMs:
      return {"Ms", "Ms", "Ms", Rank::kSmallest};
  }
  return {"", "", "", Rank::kNothing};
}

constexpr char kCsvLineEnd[] = "\r\n";

// The shortest text that reads back as the same double, in the C locale's
// form whatever the process's locale ("5.501", "1e-05"); a figure beyond the
// double range (the gain margin of a loop with a tiny gain) in 17 digits of
// its own, since its double would be "inf".
std::string CsvNumber(long double value) {
  // Tested before the narrowing below, because the cast to double is only meaningful for a value
  // within the double range.
  if (std::fabs(value) > DBL_MAX) return FormatSignificant(value, 17);
  char buffer[64];
  // Without a precision argument to_chars writes the shortest form that reads back exactly. For a
  // double that is at most 24 characters, so the buffer always suffices. No terminator is written,
  // hence the string is built up to result.ptr.
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, static_cast<double>(value));
  return std::string(buffer, result.ptr);
}

// The characters a monospaced display gives the UTF-8 text: one per code
// point, which serves the table's Cyrillic, dashes and symbols.
std::size_t DisplayWidth(std::string_view text) {
  std::size_t width = 0;
  // Counts every byte except UTF-8 continuation bytes, which have the form 10xxxxxx. "∞" is three
  // bytes, the last two of them continuations, and so counts as 1.
  for (const char c : text) width += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return width;
}

// `width` is in display characters, not bytes. `right` puts the blanks in front, aligning the text
// to the right. Text already wider than `width` comes back whole; the comparison also keeps the
// unsigned subtraction from wrapping to a huge count.
std::string Padded(const std::string& text, std::size_t width, bool right) {
  const std::string blanks(width > DisplayWidth(text) ? width - DisplayWidth(text) : 0, ' ');
  return right ? blanks + text : text + blanks;
}

// Whether `a` ranks above `b` in a column that ranks `rank`; an infinite
// margin is larger than every number.
bool Better(const Figure& a, const Figure& b, Rank rank) {
  // The infinite cases are settled first because `value` means nothing for them. Two infinite
  // margins give false either way round, which makes them a tie.
  if (rank == Rank::kLargest && a.kind == Figure::Kind::kInfinite) return b.kind != Figure::Kind::kInfinite;
  if (rank == Rank::kLargest && b.kind == Figure::Kind::kInfinite) return false;
  return rank == Rank::kSmallest ? a.value < b.value : a.value > b.value;
}

// Decides which cells may compete at all. Better compares `value` without looking at the other
// kinds, so a cell such as kUnstable or kNotReached has to be dropped here first.
bool Ranked(const Figure& figure, Rank rank) {
  return figure.IsNumber() || (rank == Rank::kLargest && figure.kind == Figure::Kind::kInfinite);
}

}  // namespace

// A row without a setting was never measured, so its figures and margins keep their default kind,
// kEmpty, and need no special case here.
Figure CellOf(const SettingRow& row, SettingColumn column) {
  const ResponseFigures& f = row.figures;
  switch (column) {
    case SettingColumn::kKp:
      return row.setting ? Figure::Number(row.setting->Kp) : Figure{};
    case SettingColumn::kTp:
      return row.setting ? Figure::Number(row.setting->Tp) : Figure{};
    case SettingColumn::kI:
      return f.criterion;
    case SettingColumn::kRise:
      return f.rise;
    case SettingColumn::kOvershoot:
      return f.overshoot;
    case SettingColumn::kPeak:
      return f.peak;
    case SettingColumn::kPeakTime:
      return f.peakTime;
    case SettingColumn::kSettling:
      return f.settling;
    case SettingColumn::kFinal:
      return f.final;
    case SettingColumn::kIae:
      return f.iae;
    case SettingColumn::kIse:
      return f.ise;
    case SettingColumn::kItae:
      return f.itae;
    case SettingColumn::kGain:
      return row.margins.gain;
    case SettingColumn::kPhase:
      return row.margins.phase;
    case SettingColumn::kMs:
      return row.margins.ms;
  }
  return {};
}

const char* ColumnCaption(SettingColumn column, bool setpointChannel) {
  const ColumnText text = TextOf(column);
  // `text` is a local, but its pointers refer to string literals, so the returned one stays valid
  // after the return.
  return setpointChannel ? text.setpointCaption : text.disturbanceCaption;
}

const char* ColumnCsvName(SettingColumn column) { return TextOf(column).csvName; }

std::string FigureText(const Figure& figure) {
  switch (figure.kind) {
    case Figure::Kind::kNumber: {
      const long double size = std::fabs(figure.value);
      // Covers negative zero as well, and keeps zero out of the branch for small numbers below.
      if (size == 0) return "0";
      if (size < 1e-3L || size >= 1e6L) return FormatSignificant(figure.value, 4);
      // The decimals that leave four significant digits: 21.97 has floor(log10) = 1, so 2
      // decimals; 0.001234 has -3, so 6. From 10000 up the difference turns negative and max holds
      // it at 0, so the whole part is shown in full.
      const int decimals = std::max(0, 3 - static_cast<int>(std::floor(std::log10(size))));
      return FormatFixed(figure.value, decimals);
    }
    case Figure::Kind::kNotReached:
      return "не досягнуто";
    case Figure::Kind::kDiverges:
      return "розходиться";
    case Figure::Kind::kUnstable:
      return "нестійкий";
    case Figure::Kind::kInfinite:
      return "∞";
    case Figure::Kind::kEmpty:
      return "";
  }
  return "";
}

const char* ComparisonNote() {
  return "Показники перехідного процесу та інтеграли — за дискретною моделлю програми (період квантування, час "
         "симуляції); запаси стійкості та Ms — за неперервним контуром. * — найкраще значення стовпця.";
}

// One pass over the rows, keeping the best so far. Better is strict, so the earliest row wins a
// tie: 5, 3, 3 gives index 1. The index is only good while the order of `rows` stays the same.
std::optional<int> SettingsComparison::Best(SettingColumn column) const {
  const Rank rank = TextOf(column).rank;
  if (rank == Rank::kNothing) return std::nullopt;
  std::optional<int> best;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const Figure cell = CellOf(rows[i], column);
    if (!Ranked(cell, rank)) continue;
    if (!best || Better(cell, CellOf(rows[*best], column), rank)) best = static_cast<int>(i);
  }
  return best;
}

SettingsComparison CompareSettings(const TuningTask& task, const std::optional<ControllerSetting>& optimum) {
  SettingsComparison table;
  // The same test MeasureStepResponse uses to pick the channel, so the captions match what was
  // measured.
  table.setpointChannel = task.Z != 0;
  // Measures a row and appends it; the order of the calls below is the order of the table. Nothing
  // is caught here: a fault that MeasureStepResponse raises, as for a first step that fails, ends
  // the whole comparison and no table is returned.
  const auto add = [&](std::string id, std::string name, const std::optional<ControllerSetting>& setting,
                       std::string reason) {
    SettingRow row{std::move(id), std::move(name), setting, std::move(reason), {}, {}};
    if (setting) {
      row.figures = MeasureStepResponse(task, *setting);
      row.margins = MeasureLoopMargins(task.Kobj, task.Tobj, task.Delay, *setting);
    }
    table.rows.push_back(std::move(row));
  };
  add("start", "Початкове", ControllerSetting{task.Kp, task.Tp}, {});
  // A missing optimum gets no row at all, whereas a rule without a setting keeps its row and shows
  // the reason. The first rule is therefore at index 1 or 2.
  if (optimum) add("optimum", "Оптимум", optimum, {});
  for (const TuningRule rule : kAllTuningRules) {
    RuleSetting applied = ApplyTuningRule(rule, task.Kobj, task.Tobj, task.Delay);
    add(RuleId(rule), RuleName(rule), applied.setting, std::move(applied.reason));
  }
  return table;
}

// Works in three passes because the widths must be known before the first line is written, and the
// marks must be in the cells before the widths are taken.
std::string ComparisonText(const SettingsComparison& table) {
  // 1. Every cell's text, the best of each column marked.
  constexpr std::size_t kColumns = std::size(kAllSettingColumns);
  std::vector<std::vector<std::string>> cells(table.rows.size(), std::vector<std::string>(kColumns));
  for (std::size_t c = 0; c < kColumns; ++c) {
    const std::optional<int> best = table.Best(kAllSettingColumns[c]);
    for (std::size_t r = 0; r < table.rows.size(); ++r) {
      cells[r][c] = FigureText(CellOf(table.rows[r], kAllSettingColumns[c]));
      // The mark is part of the cell's text, so it counts towards the column's width.
      // ComparisonNote explains this same "*" to the reader; change both together.
      if (best && *best == static_cast<int>(r)) cells[r][c] += "*";
    }
  }
  // 2. The widths: of the captions, and of the cells of rows that have a
  // setting (a row without one shows its reason instead).
  const std::string nameCaption = "Налаштування";
  std::size_t nameWidth = DisplayWidth(nameCaption);
  std::vector<std::size_t> widths(kColumns);
  for (std::size_t c = 0; c < kColumns; ++c) {
    widths[c] = DisplayWidth(ColumnCaption(kAllSettingColumns[c], table.setpointChannel));
  }
  for (std::size_t r = 0; r < table.rows.size(); ++r) {
    // The name column is measured over every row, including those without a setting, since their
    // names are printed too.
    nameWidth = std::max(nameWidth, DisplayWidth(table.rows[r].name));
    if (!table.rows[r].setting) continue;
    for (std::size_t c = 0; c < kColumns; ++c) widths[c] = std::max(widths[c], DisplayWidth(cells[r][c]));
  }
  // 3. The lines.
  std::string text = Padded(nameCaption, nameWidth, false);
  for (std::size_t c = 0; c < kColumns; ++c) {
    text += "  " + Padded(ColumnCaption(kAllSettingColumns[c], table.setpointChannel), widths[c], true);
  }
  text += '\n';
  for (std::size_t r = 0; r < table.rows.size(); ++r) {
    const SettingRow& row = table.rows[r];
    text += Padded(row.name, nameWidth, false);
    if (!row.setting) {
      // The reason runs on freely after the padded name, so a long one does not widen any column.
      text += "  " + row.reason + '\n';
      continue;
    }
    for (std::size_t c = 0; c < kColumns; ++c) text += "  " + Padded(cells[r][c], widths[c], true);
    text += '\n';
  }
  text += ComparisonNote();
  text += '\n';
  return text;
}

// Uses the row's id, not its Ukrainian name, and leaves the reason out. Ids are written without
// quoting, so they must not contain a comma, a quote or a line break.
std::string ComparisonCsv(const SettingsComparison& table) {
  std::string text = "setting";
  for (const SettingColumn column : kAllSettingColumns) text += std::string(",") + ColumnCsvName(column);
  text += kCsvLineEnd;
  for (const SettingRow& row : table.rows) {
    text += row.id;
    for (const SettingColumn column : kAllSettingColumns) {
      const Figure cell = CellOf(row, column);
      // The comma is written whether or not a number follows, so each line has as many fields as
      // the header. An infinite margin and an unstable loop both come out as an empty field.
      text += ',';
      if (cell.IsNumber()) text += CsvNumber(cell.value);
    }
    text += kCsvLineEnd;
  }
  return text;
}

}  // namespace veltrane::looptuner
