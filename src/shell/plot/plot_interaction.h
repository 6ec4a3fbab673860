// SPDX-License-Identifier: GPL-3.0-or-later
// PlotInteraction: the mouse and the keys on a trajectory plot. A left drag
// pans (one drawing per move); a right drag shows a rubber band and zooms
// to it at the release; a right click that zooms nothing opens the
// picture's menu; every move over the image reads out the values under the
// cursor. Enter in a bound edit confirms it, and a program with a keyboard
// zoom has "+" and "-" about the origin. It moves the view and writes the
// bound edits; the drawings it asks of its plot.
#pragma once

#include <QChar>
#include <QPoint>
#include <string>

#include "shell/plot_math/plot_math.h"

namespace veltrane::plot {

class BoundEdits;
class CursorReadout;
class FocusCatcher;
class PlotView;
class GraphImage;

// What differs between the programs' interaction.
struct InteractionConfig {
  bool enterRedraws = true;   // Enter in a bound edit: redraw (else focus the catcher)
  bool keyboardZoom = false;  // "+" and "-" zoom about the origin
};

class PlotInteraction {
 public:
  // What the interaction asks of its plot.
  class Plot {
   public:
    // A drawing is in progress: the mouse is ignored.
    virtual bool Drawing() const = 0;
    // A drawing of the bounds in the edits (autoFit false); a failure is
    // shown, or without `reportFailure` thrown.
    virtual void Draw(bool autoFit, bool reportFailure) = 0;
    // The picture's menu at `globalPos`.
    virtual void OpenPictureMenu(const QPoint& globalPos) = 0;
    virtual long double Accuracy() const = 0;
    virtual std::string NumberFormat() const = 0;

   protected:
    ~Plot() = default;
  };

  // The controls it works with, all outliving it.
  struct Controls {
    GraphImage& image;
    BoundEdits& edits;
    FocusCatcher& catcher;
    CursorReadout& readout;
  };

  PlotInteraction(InteractionConfig config, PlotView& view, Controls controls, Plot& plot);

  // imgGraphMouseDown, imgGraphMouseMove, imgGraphMouseUp: at pixel (x, y)
  // of the image.
  void MouseDown(Qt::MouseButton button, int x, int y);
  void MouseMove(Qt::MouseButtons buttons, int x, int y);
  void MouseUp(Qt::MouseButton button, int x, int y);
  // edBoundPress: Enter in a bound edit.
  void BoundEnter();
  // FormKeyPress on the plot's page: true when it zoomed.
  bool KeyPress(QChar key);
  // A new picture has no band over it.
  void HideBand();

  // The mouse interaction, as the last event left it.
  const GraphDrag& Drag() const { return drag_; }

 private:
  InteractionConfig config_;
  PlotView& view_;
  Controls controls_;
  Plot& plot_;
  GraphDrag drag_;
  // A right press on the image that may still become a click (the menu).
  bool rightClick_ = false;
  QPoint rightPress_;
};

}  // namespace veltrane::plot
