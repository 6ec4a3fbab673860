// The settings table: each setting's figures and margins, and the table's
// text and CSV forms.
#include "looptuner/setting_comparison.h"

namespace veltrane::looptuner {

ResponseFigures MeasureStepResponse(const TuningTask&, const ControllerSetting&) { return {}; }

LoopMargins MeasureLoopMargins(double, double, double, const ControllerSetting&) { return {}; }

const char* RuleId(TuningRule) { return ""; }
const char* RuleName(TuningRule) { return ""; }

RuleSetting ApplyTuningRule(TuningRule, double, double, double) { return {}; }

std::optional<int> SettingsComparison::Best(SettingColumn) const { return std::nullopt; }

SettingsComparison CompareSettings(const TuningTask&, const std::optional<ControllerSetting>&) { return {}; }

std::string ComparisonText(const SettingsComparison&) { return {}; }
std::string ComparisonCsv(const SettingsComparison&) { return {}; }

}  // namespace veltrane::looptuner
