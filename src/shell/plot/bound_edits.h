// SPDX-License-Identifier: GPL-3.0-or-later
// The bounds of a trajectory plot as the user types them, and the focus
// target that makes typed bounds take effect.
//
// BoundEdits: edMinX, edMaxX, edMinY and edMaxY, borderless white edits
// that accept any text; it is read only when a drawing takes it. A mouse
// move over an edit shows its whole text as the hint; the edits keep
// whether one of them has the keyboard focus.
//
// FocusCatcher: btnNullsizeButton, a push button of no size. Moving the
// focus to it from a bound edit (or from anywhere) is what confirms typed
// bounds: it tells when it takes the focus.
#pragma once

#include <QObject>
#include <functional>
#include <string>

#include "shell/plot_math/plot_view.h"

class QEvent;
class QLineEdit;
class QPushButton;
class QWidget;

namespace veltrane::plot {

class BoundEdits : public QObject {
  Q_OBJECT
 public:
  // The edits, children of `page`, edMaxY at the page's top left (2, 3);
  // the others follow the plot area in Arrange.
  explicit BoundEdits(QWidget* page);

  // Where the edits go for a plot area of that size, 41 pixels from the
  // page's left and 3 from its top: edMinY left of its bottom, edMinX
  // under its left end, edMaxX under its right end.
  void Arrange(int areaWidth, int areaHeight);
  // edMaxY, edMinY, edMinX and edMaxX, in this order.
  void SetEnabled(bool enabled);

  // All four are empty: nothing has been drawn or typed yet.
  bool Empty() const;
  // The four texts as numbers, all parsed before any is taken; a text that
  // is no number throws EConvertError.
  PlotBounds Parse() const;
  // The four bounds written into edMinX, edMaxX, edMinY, edMaxY in this
  // order, in the general number form or with the pattern `numberFormat`;
  // each edit shows its text's beginning.
  void Write(const PlotBounds& bounds);
  void Write(const PlotBounds& bounds, const std::string& numberFormat);
  // A bound edit has the keyboard focus.
  bool Focused() const { return focused_; }

 signals:
  void changed();       // a text changed (the program's writes included)
  void enterPressed();  // Enter in an edit

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QLineEdit* MakeEdit(QWidget* page, const char* name, bool rightAligned);
  void WriteTexts(const PlotBounds& bounds, const std::function<std::string(long double)>& format);

  QLineEdit* edMinX = nullptr;
  QLineEdit* edMaxX = nullptr;
  QLineEdit* edMinY = nullptr;
  QLineEdit* edMaxY = nullptr;
  bool focused_ = false;
};

class FocusCatcher : public QObject {
  Q_OBJECT
 public:
  // The button, a child of `page`.
  explicit FocusCatcher(QWidget* page);

  QPushButton* Button() const { return btnNullsizeButton; }
  // The focus to the button, unless it has it: `entered` follows, also in
  // an inactive window, which moves the focus without a focus event.
  void TakeFocus();

 signals:
  void entered();  // the button has taken the focus from a control

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QPushButton* btnNullsizeButton = nullptr;
  bool entered_ = false;  // the last TakeFocus's focus event came
};

}  // namespace veltrane::plot
