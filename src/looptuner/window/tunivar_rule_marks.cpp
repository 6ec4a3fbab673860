// SPDX-License-Identifier: GPL-3.0-or-later
#include "looptuner/window/tunivar_rule_marks.h"

#include <QAction>
#include <QMenu>
#include <iterator>

#include "shell/ui/object_names.h"

namespace veltrane::looptuner {
namespace {

// Gives each tuning rule one look and turns the rules into trajectory markers and transient-page
// responses. Both paths pass the plant's K, T and tau to ApplyTuningRule and take the colour from
// the same table, so a rule looks alike in both plots. RuleItems holds the check items that choose
// what is shown.
struct RuleLook {
  TuningRule rule;
  QRgb colour;
  const char* label;
};

// Dark enough on white, told apart from each other and from what the
// plots draw already: the blue and red curves, the lime grid, the teal
// frame, the maroon notice.
constexpr RuleLook kLooks[] = {
    {TuningRule::kEngineering, 0xFF808000u, "Інж."},
    {TuningRule::kZieglerNichols, 0xFFC000C0u, "ZN"},
    {TuningRule::kChienHronesReswick, 0xFF804000u, "CHR"},
    {TuningRule::kCohenCoon, 0xFFFF8000u, "CC"},
    {TuningRule::kSimc, 0xFF00A0A0u, "SIMC"},
    {TuningRule::kAmigo, 0xFF2E8B57u, "AMIGO"},
};

const RuleLook& LookOf(TuningRule rule) {
  for (const RuleLook& look : kLooks) {
    if (look.rule == rule) return look;
  }
  // A rule absent from kLooks borrows the engineering rule's colour and label.
  return kLooks[0];
}

}  // namespace

QRgb RuleColour(TuningRule rule) { return LookOf(rule).colour; }
QString RuleLabel(TuningRule rule) { return QString::fromUtf8(LookOf(rule).label); }

std::vector<plot::LabelledMarker> RuleMarkers(double K, double T, double tau) {
  std::vector<plot::LabelledMarker> markers;
  for (const TuningRule rule : kAllTuningRules) {
    const RuleSetting setting = ApplyTuningRule(rule, K, T, tau);
    // Skipped rules leave no gap, so a marker's index is not the rule's index.
    if (!setting.setting) continue;
    markers.push_back({setting.setting->Kp, setting.setting->Tp, RuleLabel(rule), RuleColour(rule)});
  }
  return markers;
}

RuleItems::RuleItems(QWidget* window, QMenu* menu, QAction* before) {
  markers_ = ui::Named(new QAction(QStringLiteral("Правила налаштування на траєкторії"), window), "miRuleMarkers");
  markers_->setCheckable(true);
  auto* responses = ui::Named(new QMenu(QStringLiteral("Перехідні процеси за правилами"), window), "miRuleResponses");
  for (const TuningRule rule : kAllTuningRules) {
    QAction* item = responses->addAction(QString::fromUtf8(RuleName(rule)));
    item->setObjectName(QStringLiteral("miRuleResponse_") + QString::fromLatin1(RuleId(rule)));
    item->setCheckable(true);
    // Keeps responses_[i] paired with kAllTuningRules[i]; ResponseItem and CheckedResponses rely
    // on it.
    responses_.push_back(item);
  }
  // Both inserts use the same anchor, so the markers item stands above the submenu.
  menu->insertAction(before, markers_);
  menu->insertMenu(before, responses);
}

QAction* RuleItems::ResponseItem(TuningRule rule) const {
  for (std::size_t i = 0; i < std::size(kAllTuningRules); ++i) {
    if (kAllTuningRules[i] == rule) return responses_[i];
  }
  return nullptr;
}

std::vector<ExtraResponse> RuleItems::CheckedResponses(double K, double T, double tau) const {
  std::vector<ExtraResponse> shown;
  for (std::size_t i = 0; i < std::size(kAllTuningRules); ++i) {
    if (!responses_[i]->isChecked()) continue;
    const TuningRule rule = kAllTuningRules[i];
    const RuleSetting setting = ApplyTuningRule(rule, K, T, tau);
    // Unlike RuleMarkers, this passes an empty setting on, so a checked rule still gets its entry.
    shown.push_back({setting.setting, QStringLiteral("—— ") + QString::fromUtf8(RuleName(rule)), RuleColour(rule)});
  }
  return shown;
}

}  // namespace veltrane::looptuner
