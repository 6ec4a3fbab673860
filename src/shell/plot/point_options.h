// SPDX-License-Identifier: GPL-3.0-or-later
// PointOptions: the check boxes cbShowPoints and cbShowNumbers under a
// trajectory plot, with the program's rules for them and its big-points
// option: together the style its path is drawn in.
#pragma once

#include <QString>
#include <functional>

#include "shell/plot/path_layer.h"

class QCheckBox;
class QWidget;

namespace veltrane::plot {

// What differs between the programs' point options.
struct PointOptionsConfig {
  QString showPointsCaption;            // cbShowPoints
  QString showNumbersCaption;           // cbShowNumbers
  bool showPointsResetsNumbers = true;  // cbShowPointsClick resets cbShowNumbers to its default
  bool bigPointsOption = true;          // the big-points option exists
};

class PointOptions {
 public:
  // The check boxes, children of `page`: the points shown, not numbered.
  // `bigPoints` and `showNumbersDefault` read the program's menu items
  // (empty: unchecked).
  PointOptions(PointOptionsConfig config, std::function<bool()> bigPoints, std::function<bool()> showNumbersDefault,
               QWidget* page);
  PointOptions(const PointOptions&) = delete;
  PointOptions& operator=(const PointOptions&) = delete;

  QCheckBox* ShowPoints() const { return cbShowPoints; }
  QCheckBox* ShowNumbers() const { return cbShowNumbers; }
  // Their row under a plot area `areaHeight` high.
  void Arrange(int areaHeight);

  // The style the options give now.
  PathStyle Style() const;
  // cbShowPointsClick's part before the redraw: the numbers only with the
  // points, and reset to their default where the program says so.
  void ShowPointsClicked();
  // FormCreate's point defaults, as clicks where the state changes.
  void ApplyDefaults(bool showPoints, bool showNumbers);
  // miShowNumbersDefClick's part after the check mark moved: a disabled
  // cbShowNumbers follows it.
  void ShowNumbersDefaultChanged(bool checked);

 private:
  PointOptionsConfig config_;
  std::function<bool()> bigPoints_;
  std::function<bool()> showNumbersDefault_;
  QCheckBox* cbShowPoints = nullptr;
  QCheckBox* cbShowNumbers = nullptr;
};

}  // namespace veltrane::plot
