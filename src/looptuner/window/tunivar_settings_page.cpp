#include "looptuner/window/tunivar_settings_page.h"

#include <exception>
#include <iterator>
#include <tuple>
#include <utility>

#include "shell/core/numtext.h"

namespace veltrane::looptuner {
namespace {

constexpr int kFigureDigits = 5;

const QString kNote = QStringLiteral(
    "Показники перехідного процесу обчислено за дискретною моделлю, яку симулює програма (період квантування і час "
    "симуляції задачі); запаси стійкості GM, PM і Ms — за неперервним контуром. Найкраще значення кожного стовпця "
    "виділено жирним шрифтом на зеленому тлі. Подвійне клацання на рядку правила записує його Kp і Tp у початкові "
    "значення; Ctrl+C копіює таблицю.");

// The columns after the setting's name, in SettingColumn's order.
QStringList Headers(bool setpointChannel) {
  return {QStringLiteral("Налаштування"),
          QStringLiteral("Kp"),
          QStringLiteral("Tp"),
          QStringLiteral("I"),
          QStringLiteral("Час наростання"),
          QStringLiteral("Перерегулювання, %"),
          setpointChannel ? QStringLiteral("Максимум") : QStringLiteral("Макс. відхилення"),
          QStringLiteral("Час максимуму"),
          QStringLiteral("Час регулювання"),
          setpointChannel ? QStringLiteral("Похибка в кінці") : QStringLiteral("Вихід у кінці"),
          QStringLiteral("IAE"),
          QStringLiteral("ISE"),
          QStringLiteral("ITAE"),
          QStringLiteral("GM"),
          QStringLiteral("PM, °"),
          QStringLiteral("Ms")};
}

QString FigureText(const Figure& figure) {
  switch (figure.kind) {
    case Figure::Kind::kNumber:
      return QString::fromStdString(FormatSignificant(figure.value, kFigureDigits));
    case Figure::Kind::kNotReached:
      return QStringLiteral("не досягнуто");
    case Figure::Kind::kDiverges:
      return QStringLiteral("розходиться");
    case Figure::Kind::kUnstable:
      return QStringLiteral("нестійкий");
    case Figure::Kind::kInfinite:
      return QStringLiteral("∞");
    case Figure::Kind::kEmpty:
      break;
  }
  return {};
}

constexpr SettingColumn kFigureColumns[] = {
    SettingColumn::kI,     SettingColumn::kRise, SettingColumn::kOvershoot, SettingColumn::kPeak,
    SettingColumn::kPeakTime, SettingColumn::kSettling, SettingColumn::kFinal, SettingColumn::kIae,
    SettingColumn::kIse,   SettingColumn::kItae, SettingColumn::kGain,      SettingColumn::kPhase,
    SettingColumn::kMs};

const Figure& FigureOf(const SettingRow& row, SettingColumn column) {
  const ResponseFigures& f = row.figures;
  switch (column) {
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
    default:
      return f.criterion;
  }
}

bool IsRule(const SettingRow& row) { return row.id != "start" && row.id != "optimum"; }

}  // namespace

frame::MarkedTable SettingsTable(const SettingsComparison& table, bool setpointChannel,
                                 const std::string& numberFormat) {
  frame::MarkedTable shown;
  shown.headers = Headers(setpointChannel);
  const auto columns = static_cast<std::size_t>(shown.headers.size());
  for (const SettingRow& row : table.rows) {
    frame::MarkedTable::Row cells;
    cells.cells << QString::fromStdString(row.name);
    if (!row.setting) {
      // The reason spans the row's other cells.
      cells.cells << QString::fromStdString(row.reason);
      shown.rows.push_back(std::move(cells));
      continue;
    }
    cells.cells << QString::fromStdString(FormatPattern(row.setting->Kp, numberFormat))
                << QString::fromStdString(FormatPattern(row.setting->Tp, numberFormat));
    for (const SettingColumn column : kFigureColumns) cells.cells << FigureText(FigureOf(row, column));
    cells.best.assign(columns, false);
    shown.rows.push_back(std::move(cells));
  }
  // Each column's best: the column after the name at SettingColumn's place.
  for (int column = static_cast<int>(SettingColumn::kKp); column <= static_cast<int>(SettingColumn::kMs); ++column) {
    const std::optional<int> best = table.Best(static_cast<SettingColumn>(column));
    if (!best || *best < 0 || static_cast<std::size_t>(*best) >= shown.rows.size()) continue;
    std::vector<bool>& marks = shown.rows[static_cast<std::size_t>(*best)].best;
    if (marks.size() == columns) marks[static_cast<std::size_t>(column) + 1] = true;
  }
  shown.text = QString::fromStdString(ComparisonText(table));
  return shown;
}

SettingsPage::SettingsPage(SettingsPageHooks hooks, QWidget* parent) : hooks_(std::move(hooks)) {
  page_ = new frame::MarkedTablePage("tsRules", {.note = kNote, .copy = QStringLiteral("Копіювати таблицю")}, parent);
  page_->rowActivated = [this](int row) { RowActivated(row); };
}

QString SettingsPage::Caption() { return QStringLiteral("Порівняння налаштувань"); }

bool SettingsPage::Same(const Inputs& a, const Inputs& b) {
  auto key = [](const Inputs& in) {
    const TaskTexts& t = in.page.task;
    return std::tie(t.Kobj, t.Tobj, t.Delay, t.Kp, t.Tp, t.Alfa, t.dT, t.StopTime, t.setpointChannel,
                    in.page.accuracy);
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
  computedFrom_ = now;
  try {
    const TuningTask& task = hooks_.readTask();
    SettingsComparison table = CompareSettings(task, now.optimum);
    page_->ShowTable(SettingsTable(table, now.page.task.setpointChannel, hooks_.numberFormat()));
    comparison_ = std::move(table);
  } catch (const std::exception& error) {
    comparison_ = {};
    page_->ShowMessage(QStringLiteral("Таблицю не побудовано: %1\nВиправте вхідні дані на сторінці «Вхідні дані».")
                           .arg(QString::fromStdString(error.what())));
  }
}

void SettingsPage::RowActivated(int row) {
  if (row < 0 || static_cast<std::size_t>(row) >= comparison_.rows.size()) return;
  const SettingRow& chosen = comparison_.rows[static_cast<std::size_t>(row)];
  if (!IsRule(chosen) || !chosen.setting) return;
  const std::string format = hooks_.numberFormat();
  hooks_.writeStart(FormatPattern(chosen.setting->Kp, format), FormatPattern(chosen.setting->Tp, format));
  Refresh();
}

}  // namespace veltrane::looptuner
