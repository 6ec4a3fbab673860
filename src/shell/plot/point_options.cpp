// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/plot/point_options.h"

#include <QCheckBox>
#include <utility>

namespace veltrane::plot {

// Builds the two check boxes under a trajectory plot and turns their state into the style its path
// is drawn in. The program's menu options are read through the two callbacks at the moment they
// are needed, so no copy of them has to be kept in step.
PointOptions::PointOptions(PointOptionsConfig config, std::function<bool()> bigPoints,
                           std::function<bool()> showNumbersDefault, QWidget* page)
    : config_(std::move(config)), bigPoints_(std::move(bigPoints)), showNumbersDefault_(std::move(showNumbersDefault)) {
  cbShowPoints = new QCheckBox(config_.showPointsCaption, page);
  cbShowPoints->setObjectName(QStringLiteral("cbShowPoints"));
  cbShowPoints->setChecked(true);
  cbShowPoints->adjustSize();
  cbShowNumbers = new QCheckBox(config_.showNumbersCaption, page);
  cbShowNumbers->setObjectName(QStringLiteral("cbShowNumbers"));
  cbShowNumbers->adjustSize();
}

void PointOptions::Arrange(int areaHeight) {
  // The numbers box goes first because the other takes its y from it: a height of 300 puts both at
  // 304.
  cbShowNumbers->move(240, areaHeight + 4);
  cbShowPoints->move(100, cbShowNumbers->y());
}

PathStyle PointOptions::Style() const {
  PathStyle style;
  style.showPoints = cbShowPoints->isChecked();
  // The numbers box may stay checked while disabled, so its state counts only with the points.
  style.showNumbers = style.showPoints && cbShowNumbers->isChecked();
  // Calling an empty std::function throws, hence the test before the call.
  style.bigPoints = config_.bigPointsOption && bigPoints_ && bigPoints_();
  return style;
}

void PointOptions::ShowPointsClicked() {
  cbShowNumbers->setEnabled(cbShowPoints->isChecked());
  if (config_.showPointsResetsNumbers) cbShowNumbers->setChecked(showNumbersDefault_ && showNumbersDefault_());
}

void PointOptions::ApplyDefaults(bool showPoints, bool showNumbers) {
  cbShowPoints->setChecked(showPoints);
  cbShowNumbers->setChecked(showNumbers);
}

void PointOptions::ShowNumbersDefaultChanged(bool checked) {
  // This attribute marks a box disabled by its own setEnabled(false), as ShowPointsClicked does;
  // isEnabled would also be false when only the page is disabled.
  if (cbShowNumbers->testAttribute(Qt::WA_ForceDisabled)) cbShowNumbers->setChecked(checked);
}

}  // namespace veltrane::plot
