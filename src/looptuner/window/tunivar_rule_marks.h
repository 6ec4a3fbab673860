// SPDX-License-Identifier: GPL-3.0-or-later
// How Tunivar's window shows the tuning rules beside the two specified
// curves and on the criterion's landscape: each rule's colour, its short
// label, its marker on the trajectory plot and its response on the
// transient page, and the two menus that turn them on (off at every start,
// stored nowhere: the specified pictures stay as they are until the user
// asks for more).
#pragma once

#include <QRgb>
#include <QString>
#include <optional>
#include <vector>

#include "looptuner/setting_comparison.h"
#include "looptuner/window/process_plot.h"
#include "shell/plot/labelled_markers_layer.h"

class QAction;
class QMenu;
class QWidget;

namespace veltrane::looptuner {

// The same colour in both plots; none of them is the blue, red, lime,
// teal or maroon the plots already draw with.
QRgb RuleColour(TuningRule rule);
// The marker's label: a few letters ("ZN", "AMIGO").
QString RuleLabel(TuningRule rule);

// The rules' settings for the plant (K, T, tau) as markers; a rule without
// a setting has none.
std::vector<plot::LabelledMarker> RuleMarkers(double K, double T, double tau);

// The menu items: one check item for the markers, and a submenu with a
// check item per rule for the transient page.
class RuleItems {
 public:
  // The items go into `menu`, before `before` (null: at its end).
  RuleItems(QWidget* window, QMenu* menu, QAction* before);
  QAction* MarkersItem() const { return markers_; }
  QAction* ResponseItem(TuningRule rule) const;
  // The checked rules' responses for the plant (K, T, tau), in the rules'
  // order.
  std::vector<ExtraResponse> CheckedResponses(double K, double T, double tau) const;

 private:
  QAction* markers_ = nullptr;
  std::vector<QAction*> responses_;  // in the order of kAllTuningRules
};

}  // namespace veltrane::looptuner
