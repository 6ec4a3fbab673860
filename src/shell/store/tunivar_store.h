// What Tunivar keeps: its data file ("*.tvn", one section "Вхідні дані")
// and its settings in the registry store.
#pragma once

#include <string>
#include <string_view>

#include "shell/store/ini_file.h"
#include "shell/store/registry.h"

namespace veltrane::store {

// --- Data file ---------------------------------------------------------------

inline constexpr std::string_view kTunivarSection = "Вхідні дані";
inline constexpr int kTunivarAccuracyItems = 8;  // cbAccuracy: items 0..7
inline constexpr int kTunivarDefaultAccuracy = 2;

// The task numbers the file holds (the fields of the task record).
struct TunivarTaskNumbers {
  double Kobj = 0;
  double Tobj = 0;
  double Delay = 0;
  double Kp = 0;
  double Tp = 0;
  int Alfa = 0;
  double dT = 0;
  double StopTime = 0;
};

// The texts a load puts into the input page.
struct TunivarDataTexts {
  std::string Kobj, Tobj, Delay, Kp, Tp, Alfa, dT, StopTime;
  std::string step;
  int accuracy = kTunivarDefaultAccuracy;
};

// The section replaced: EraseSection, then Kobj, Tobj, Delay, Kp, Tp, Alfa,
// dT, StopTime in the general number form (so 1.230 is written 1.23 and
// Alfa 3 as 3), Step as typed, Accuracy as an integer. One file replacement;
// EFileWriteError when it fails, the old file then unchanged.
void SaveTunivarData(const TdIniFile& file, const TunivarTaskNumbers& task, std::string_view step, int accuracy);
void WriteTunivarData(IniDocument& document, const TunivarTaskNumbers& task, std::string_view step, int accuracy);

// The section read as texts: a missing or empty key gives the current task
// field in the general number form (Alfa as a decimal integer), a missing
// Step "0.1"; Accuracy defaults to the current index, and an index outside
// 0..7 becomes 2. The texts are not checked here. A missing or unreadable
// file reads as all defaults.
TunivarDataTexts LoadTunivarData(const TdIniFile& file, const TunivarTaskNumbers& current, int currentAccuracy);
TunivarDataTexts ReadTunivarData(const IniDocument& document, const TunivarTaskNumbers& current, int currentAccuracy);

// --- Settings ----------------------------------------------------------------

namespace tunivar_settings {
inline constexpr char kKobj[] = "Kobj";  // the texts of the input fields
inline constexpr char kTobj[] = "Tobj";
inline constexpr char kDelay[] = "Delay";
inline constexpr char kKp[] = "Kp";
inline constexpr char kTp[] = "Tp";
inline constexpr char kAlfa[] = "Alfa";
inline constexpr char kdT[] = "dT";
inline constexpr char kStopTime[] = "StopTime";
inline constexpr char kStep[] = "Step";
inline constexpr char kAccuracy[] = "Accuracy";  // int, default 2
inline constexpr char kMethod[] = "Method";      // int, default 0
using namespace shell_settings;                  // AutoScale, AutoSave, Priority
}  // namespace tunivar_settings

// Read when the window is created: ShellOptions, ReadShellOptions.

// Read when the window is shown, written at every close request. The
// defaults are the input page's design-time texts.
struct TunivarInputs {
  std::string Kobj = "1.23", Tobj = "145", Delay = "15", Kp = "5.5", Tp = "100";
  std::string Alfa = "3", dT = "0.5", StopTime = "300", step = "10";
  int accuracy = kTunivarDefaultAccuracy;  // outside 0..7 reads as 2
  int method = 0;                          // outside 0..1 reads as -1, no selection
};
// Each text defaults to the control's current one in `current`.
TunivarInputs ReadTunivarInputs(const TdRegistry& registry, const TunivarInputs& current = {});
// The nine texts, then Accuracy and Method; ERegistryError on failure.
void WriteTunivarInputs(TdRegistry& registry, const TunivarInputs& inputs);

int TunivarAccuracyIndex(int stored);

}  // namespace veltrane::store
