// SPDX-License-Identifier: GPL-3.0-or-later
// Tunivar's run data without its window: the task record, the search
// settings' initial values, the trajectory store of (Kp, Tp) settings,
// reading the task from the input texts, and the engineering rule for a
// starting setting.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "looptuner/tunivar_inputs.h"
#include "shell/search/search_settings.h"
#include "shell/search/zero_order.h"

namespace veltrane::looptuner {

using search::RunState;
using search::SearchSettings;

// The task and the last result. Numbers are double, as the loop takes them.
struct TuningTask {
  double Kobj = 0;        // plant gain
  double Tobj = 0;        // plant time constant
  double Delay = 0;       // plant pure delay
  double Kp = 0;          // controller gain the search starts from
  double Tp = 0;          // controller integral time the search starts from
  double KpOpt = 0;       // gain found by the last search that ended without error
  double TpOpt = 0;       // integral time found by that search
  double dT = 0;          // simulation period
  double StopTime = 0;    // simulated time span
  std::int16_t Alfa = 0;  // exponent of the time weight
  double Z = 0;           // setpoint step: 1 on the setpoint channel, else 0
  double V = 0;           // disturbance step: 1 on the disturbance channel, else 0
};

// Converts the texts into the task in the input page's order (Kobj, Tobj,
// Delay, Alfa, Kp, Tp, dT, StopTime, then the channel). A text that is not a
// number raises EConvertError, one beyond the double range EOverflow; the
// fields read before it keep their new values. Alfa keeps the low 16 bits
// of its integer.
void ReadTask(const TaskTexts& texts, TuningTask& task);
// One field as ReadTask converts it (the exit check of a field): a number
// stored as double, and the exponent as its low 16 bits.
double TaskNumber(const std::string& text);
std::int16_t TaskExponent(const std::string& text);

// Tunivar's initial settings: step 1.0, accuracy 0.001 shown as "0.000",
// iteration limit 10 000, variableCount 0 until a run sets it to 2.
SearchSettings TunivarSearchSettings();

// The run history: points[k] is the setting (Kp, Tp) after iteration k,
// values[k] its criterion. Zero when made and never cleared; a run
// overwrites it from entry 0.
class TrajectoryStore {
 public:
  static constexpr int kEntries = search::kStoreEntries;

  TrajectoryStore();

  long double Kp(int k) const { return points_[2 * k]; }
  long double Tp(int k) const { return points_[2 * k + 1]; }
  long double Value(int k) const { return values_[k]; }
  // Kp and Tp of entry k, in this order.
  const long double* Point(int k) const { return &points_[2 * k]; }
  void SetPoint(int k, long double Kp, long double Tp);

  // The entries as the shared search methods see them.
  search::PointStoreView View();

 private:
  struct Free {
    void operator()(long double* block) const;
  };
  using Entries = std::unique_ptr<long double[], Free>;
  // `count` zeros in pages the system hands over zeroed, touched only
  // when written: making the store costs nothing of its 12 MB.
  static Entries Zeros(std::size_t count);

  Entries points_;  // Kp, Tp of each entry
  Entries values_;
};

// The one store of the process, made on first use.
TrajectoryStore& ProcessTrajectory();

// The engineering rule: Kp = 0.7 Tobj / Kobj / Delay, Tp = 0.7 Tobj,
// computed in extended and stored as double. Kobj or Delay 0 raise
// EZeroDivide (EInvalidOp when Tobj is 0 too).
struct ControllerSetting {
  double Kp = 0;
  double Tp = 0;
};
ControllerSetting EngineeringSetting(double Kobj, double Tobj, double Delay);

// The two texts the rule writes into the Kp and Tp fields, with the run's
// number format.
struct SettingTexts {
  std::string Kp;
  std::string Tp;
};
SettingTexts SuggestSettingTexts(const TuningTask& task, const SearchSettings& settings);

}  // namespace veltrane::looptuner
