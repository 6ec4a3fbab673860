// What Optimor keeps: its data file ("*.opn", one section "Исходные данные")
// and its settings in the registry store.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "shell/store/ini_file.h"
#include "shell/store/registry.h"

namespace veltrane::store {

// --- Data file ---------------------------------------------------------------

inline constexpr std::string_view kOptimorSection = "Исходные данные";
inline constexpr int kOptimorMaxVariables = 8;
inline constexpr int kOptimorMethodItems = 6;     // cbMethod: items 0..5
inline constexpr int kOptimorAccuracyItems = 12;  // cbAccuracy: items 0..11
inline constexpr int kOptimorDefaultAccuracy = 5;
// Func is decoded into a buffer of this many bytes; a longer formula is lost.
inline constexpr int kOptimorFormulaBuffer = 1024;

// The input page as the file holds it.
struct OptimorData {
  std::string formula;                             // cbFunction, UTF-8
  int method = 0;                                  // item index of cbMethod; -1: none selected
  int variableCount = 2;                           // seXCount, 1..8
  std::vector<std::string> startValues{"0", "0"};  // sgInitX column 1, x1..xn as typed
  std::string step = "0.1";                        // cbStep as typed
  int accuracy = kOptimorDefaultAccuracy;          // item index of cbAccuracy
  bool pointChange = false;  // rbEpsilon (AccType 2); false: rbDelta, the gradient norm (AccType 1)
};

// The section replaced by `data`: EraseSection, then F(x), Func, Method,
// XCount, x1..xn (n = variableCount; a missing text is written as "0"), Step,
// Accuracy, AccType. The formula goes to Windows-1251, a character it lacks
// as "?". Other sections and comments stay. One file replacement for all of
// it; EFileWriteError when it fails, the old file then unchanged.
void SaveOptimorData(const TdIniFile& file, const OptimorData& data);
void WriteOptimorData(IniDocument& document, const OptimorData& data);

// The section read over `current`, as the load command does: XCount
// (default 2, kept within 1..8), x1..xn (default "0"), Method (default the
// current index; outside 0..5 no selection, -1), Func (empty when missing,
// damaged or above 1 024 bytes; up to its first zero byte), Step (default
// "0.1"), AccType (2: point change, anything else: gradient norm), Accuracy
// (default the current index; outside 0..11 item 5). F(x) is never read. A
// missing or unreadable file reads as all defaults.
OptimorData LoadOptimorData(const TdIniFile& file, const OptimorData& current);
OptimorData ReadOptimorData(const IniDocument& document, const OptimorData& current);

// --- Settings ----------------------------------------------------------------

namespace optimor_settings {
using namespace shell_settings;                        // AutoScale, AutoSave, Priority
inline constexpr char kBigPoints[] = "BigPoints";      // bool, default false
inline constexpr char kShowPoints[] = "ShowPoints";    // bool, default true
inline constexpr char kShowNumbers[] = "ShowNumbers";  // bool, default false
inline constexpr char kStep[] = "Step";                // text, default "0.1"
inline constexpr char kAccuracy[] = "Accuracy";        // int, default 5
inline constexpr char kMethod[] = "Method";            // int, default 0
}  // namespace optimor_settings

// Read when the window is created.
struct OptimorOptions : ShellOptions {
  bool bigPoints = false;
  bool showPoints = true;
  bool showNumbers = false;
};
OptimorOptions ReadOptimorOptions(const TdRegistry& registry);

// Read when the window is shown, written at every close request.
struct OptimorInputs {
  std::string step = "0.1";
  int accuracy = kOptimorDefaultAccuracy;  // outside 0..11 reads as 5
  int method = 0;                          // outside 0..5 reads as -1, no selection
};
OptimorInputs ReadOptimorInputs(const TdRegistry& registry);
// Step, Method, Accuracy, in this order; ERegistryError on failure.
void WriteOptimorInputs(TdRegistry& registry, const OptimorInputs& inputs);

// The index rules of both sources: a method index outside the list selects
// nothing (-1); an accuracy index outside the list is the default item.
int OptimorMethodIndex(int stored);
int OptimorAccuracyIndex(int stored);

}  // namespace veltrane::store
