// SPDX-License-Identifier: GPL-3.0-or-later
// The settings Tunivar can show side by side: the start, the optimum of the
// last search and the classic tuning rules, each with its step response's
// figures (from the discrete loop the program simulates) and its robustness
// margins (from the continuous loop).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "looptuner/tuning.h"

namespace veltrane::looptuner {

// A figure is a number only where the response or the loop reaches it.
struct Figure {
  enum class Kind {
    kNumber,      // value holds it
    kNotReached,  // "не досягнуто": no 90 % crossing, still outside the band at the stop time
    kDiverges,    // "розходиться": the simulation left the number range
    kUnstable,    // "нестійкий": the continuous closed loop is unstable (margins only)
    kInfinite,    // "∞": the phase never reaches -180° (gain margin only)
    kEmpty,       // not defined for this channel (rise and overshoot on the disturbance channel)
  };
  Kind kind = Kind::kEmpty;
  long double value = 0;  // meaningful for kNumber only

  static Figure Number(long double v) { return {Kind::kNumber, v}; }
  bool IsNumber() const { return kind == Kind::kNumber; }
};

// The figures of one simulated step response on the task's channel (the
// task's Z and V), at the task's period dT over its stop time. Times in the
// task's time unit.
struct ResponseFigures {
  // Setpoint channel: first 90 % crossing minus first 10 % crossing,
  // linear between samples; empty on the disturbance channel.
  Figure rise;
  // Setpoint channel: (peak - setpoint) / setpoint in %, 0 when the output
  // never exceeds the setpoint; empty on the disturbance channel.
  Figure overshoot;
  // Setpoint channel: the largest output; disturbance channel: the largest
  // |deviation| from 0 (signed as it is). And the time of it.
  Figure peak;
  Figure peakTime;
  // The last time the output is outside ±2 % of the setpoint (setpoint
  // channel) or of the peak deviation (disturbance channel), interpolated:
  // where the line from the last sample outside to the next meets the
  // band's edge; kNotReached when still outside at the stop time, 0 when no
  // sample is outside.
  Figure settling;
  // Setpoint channel: the error at the stop time, as the loop's E (output
  // minus setpoint); disturbance channel: the output at the stop time. "At
  // the stop time" is the last sample not past it, as for the criterion.
  Figure final;
  // The integrals over the run of |e|, e², t·|e| (rectangles at dT), and the
  // program's own criterion I of the task (its exponent Alfa).
  Figure iae, ise, itae, criterion;
};

// Simulates the loop of `setting` for the task (its plant, dT, StopTime,
// Alfa, channel) with loop settings of its own (never the running search's)
// and measures it. A simulation that raises a floating-point fault after
// its first step gives kDiverges for every figure; a fault of the first
// step (a period of 0, Tp = 0, T + dT = 0, a negative Alfa) and
// ECapacityError raise as the criterion does, with its messages.
ResponseFigures MeasureStepResponse(const TuningTask& task, const ControllerSetting& setting);

// Robustness of the continuous loop L(s) = Kp (1 + 1/(Tp s)) K e^(-tau s)/(T s + 1),
// each figure within 0.1 % of its exact value. Every figure is kEmpty for a
// loop the formula does not define (Tp = 0, a number that is none); a
// negative delay (an advance) counts as unstable.
struct LoopMargins {
  Figure gain;   // ratio; kInfinite when the phase never reaches -180°; the smallest over several crossings
  Figure phase;  // degrees; the smallest over several gain crossings; kInfinite when |L| never reaches 1
  Figure ms;     // max over ω of |1/(1 + L(jω))|
  // Every figure is kUnstable when the continuous closed loop is unstable.
};
LoopMargins MeasureLoopMargins(double K, double T, double tau, const ControllerSetting& setting);

// The tuning rules, in the table's order.
enum class TuningRule {
  kEngineering,         // the program's own rule («Підібрати»)
  kZieglerNichols,      // reaction curve, 1942
  kChienHronesReswick,  // setpoint, 0 % overshoot, 1952
  kCohenCoon,           // 1953
  kSimc,                // Skogestad 2003, τc = τ
  kAmigo,               // Åström–Hägglund 2004
};
inline constexpr TuningRule kAllTuningRules[] = {
    TuningRule::kEngineering, TuningRule::kZieglerNichols, TuningRule::kChienHronesReswick,
    TuningRule::kCohenCoon,   TuningRule::kSimc,           TuningRule::kAmigo};

// The CSV row name ("engineering", "zn", "chr", "cohen-coon", "simc", "amigo").
const char* RuleId(TuningRule rule);
// The name a table shows (e.g. "Ziegler–Nichols"), UTF-8.
const char* RuleName(TuningRule rule);

// A rule's setting, or why it has none (K, T, tau not all > 0, a result
// beyond the double range), in Ukrainian, with the numbers.
struct RuleSetting {
  std::optional<ControllerSetting> setting;
  std::string reason;  // set when setting is empty
};
RuleSetting ApplyTuningRule(TuningRule rule, double K, double T, double tau);

// One row of the comparison.
struct SettingRow {
  std::string id;                            // "start", "optimum" or a RuleId
  std::string name;                          // what the page shows (Ukrainian), UTF-8
  std::optional<ControllerSetting> setting;  // empty: `reason` says why
  std::string reason;
  ResponseFigures figures;
  LoopMargins margins;
};

// The columns in the table's order; `best` marks the best row of a column.
enum class SettingColumn {
  kKp,
  kTp,
  kI,
  kRise,
  kOvershoot,
  kPeak,
  kPeakTime,
  kSettling,
  kFinal,
  kIae,
  kIse,
  kItae,
  kGain,
  kPhase,
  kMs
};

inline constexpr SettingColumn kAllSettingColumns[] = {
    SettingColumn::kKp,        SettingColumn::kTp,    SettingColumn::kI,        SettingColumn::kRise,
    SettingColumn::kOvershoot, SettingColumn::kPeak,  SettingColumn::kPeakTime, SettingColumn::kSettling,
    SettingColumn::kFinal,     SettingColumn::kIae,   SettingColumn::kIse,      SettingColumn::kItae,
    SettingColumn::kGain,      SettingColumn::kPhase, SettingColumn::kMs};

struct SettingsComparison {
  std::vector<SettingRow> rows;  // start, optimum (when given), then kAllTuningRules
  bool setpointChannel = true;   // the task's channel, which names the peak and final columns
  // The row index of each column's best number (smallest for I, the
  // integrals, times and overshoot and Ms; largest for GM and PM), absent
  // where no row has a number or the column ranks nothing (Kp, Tp, peak, final).
  std::optional<int> Best(SettingColumn column) const;
};

// A row's cell of a column: Kp and Tp of its setting (kEmpty without one),
// else its figure.
Figure CellOf(const SettingRow& row, SettingColumn column);

// The column's caption as the page and the text show it (Ukrainian, UTF-8;
// the peak and final columns name the channel's quantity), and the CSV
// header's name of it.
const char* ColumnCaption(SettingColumn column, bool setpointChannel);
const char* ColumnCsvName(SettingColumn column);

// A figure as the page shows it: the number with four significant digits
// ("21.97", "0.001234", "1.235E6"), or "не досягнуто", "розходиться",
// "нестійкий", "∞", and "" for kEmpty.
std::string FigureText(const Figure& figure);

// What the page says under the table: which figures come from the discrete
// model and which from the continuous loop, and what marks the best.
const char* ComparisonNote();

// The whole table for the task's start setting (task.Kp, task.Tp), the
// optimum when given, and every rule.
SettingsComparison CompareSettings(const TuningTask& task, const std::optional<ControllerSetting>& optimum);

// The table as aligned text (what Ctrl+C copies and the command-line tool
// prints; UTF-8, the page's captions and the marks of the best) and as CSV
// (the header `setting,Kp,Tp,I,rise,overshoot,peak,peak_time,settling,final,
// IAE,ISE,ITAE,GM,PM,Ms`, a field empty where a figure is not a number; each
// number the shortest text that reads back as the same double, with a
// decimal point whatever the locale; lines ended by CR LF).
std::string ComparisonText(const SettingsComparison& table);
std::string ComparisonCsv(const SettingsComparison& table);

}  // namespace veltrane::looptuner
