// SPDX-License-Identifier: GPL-3.0-or-later
// A plot's picture as a stack of layers: the level lines, the grid with
// its frame, axes and labels, a path, whatever goes over them. Each layer
// draws its part of a new picture into the image shown (a long one letting
// events run as it goes), draws the same again onto a painter for the
// vector picture, and says what it puts over the layers under it, which the
// level lines' labels keep clear of. A picture draws its layers bottom
// first, so that what a layer draws covers the layers under it.
//
// A plot that shows more (the paths of earlier runs, an overlay of what a
// method did at an iteration) adds layers; the drawing stays the same.
#pragma once

#include <QImage>
#include <QRect>
#include <QSize>
#include <QString>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "shell/plot/plot_canvas.h"
#include "shell/plot_math/plot_math.h"

class QPainter;
class QWidget;

namespace veltrane::plot {

// What every layer of one picture maps with.
struct PictureFrame {
  PlotAxes axes;                       // bounds, scales and grid steps
  long double rangeX = 0, rangeY = 0;  // |max - min| of each pair
  long double epsilon = 0;             // how far the labels may overshoot the far bounds
  std::uint64_t drawing = 0;           // the picture's drawing that the frame is of, counted from 1
};

// The live drawing, as a layer that takes long sees it.
class DrawingPass {
 public:
  // `stop` is the plot's stop request, read after every element.
  explicit DrawingPass(const bool& stop) : stop_(stop) {}
  virtual ~DrawingPass() = default;
  DrawingPass(const DrawingPass&) = delete;
  DrawingPass& operator=(const DrawingPass&) = delete;

  // Lets pending events run, the picture so far shown meanwhile.
  virtual void LetEventsRun() = 0;
  // A stop was asked for: the layer ends after the element it drew last.
  bool StopRequested() const { return stop_; }

 private:
  const bool& stop_;
};

class PlotLayer {
 public:
  virtual ~PlotLayer() = default;
  // The layer's part of a new picture, onto the image's canvas. One that
  // takes long lets events run through `pass` now and then, and ends early
  // when a stop is asked for.
  virtual void Draw(PlotCanvas& canvas, const PictureFrame& frame, DrawingPass& pass) = 0;
  // What the last Draw drew, the same again onto another canvas (a vector
  // picture of the same frame).
  virtual void Redraw(PlotCanvas& canvas, const PictureFrame& frame) const = 0;
  // What the layer puts over the layers under it, all of it however far a
  // drawing has gone, such that a label's box over any part of it meets a
  // pixel that is not white: by default what Redraw draws.
  virtual void Cover(PlotCanvas& canvas, const PictureFrame& frame) const { Redraw(canvas, frame); }
};

// The grid lines with their ticks, the frame, the axes through the origin
// and the number labels.
class BackgroundLayer final : public PlotLayer {
 public:
  void Draw(PlotCanvas& canvas, const PictureFrame& frame, DrawingPass& pass) override;
  void Redraw(PlotCanvas& canvas, const PictureFrame& frame) const override;
};

// The picture shown: an image drawn layer by layer, and drawn again through
// a painter for the vector picture.
class LayeredPicture {
 public:
  LayeredPicture() = default;
  LayeredPicture(const LayeredPicture&) = delete;
  LayeredPicture& operator=(const LayeredPicture&) = delete;

  // The control that shows the image, before the first drawing: new
  // pictures take its resolution and its font, and it is told what changed.
  void ShowOn(QWidget& control) { shownOn_ = &control; }
  // The layers, bottom first; they stay the caller's and outlive their use.
  void SetLayers(std::vector<PlotLayer*> bottomFirst) { layers_ = std::move(bottomFirst); }

  const QImage& Image() const { return image_; }
  QImage& Image() { return image_; }
  // A drawing has made the picture (text written over no picture makes none).
  bool Exists() const { return exists_; }
  const PictureFrame& Frame() const { return frame_; }
  const QFont& Font() const;

  // A new white picture of `size` in `frame`, every layer drawn into it in
  // turn. An event pass runs `processEvents` (the canvas lets go of the
  // image meanwhile); `stop` is the plot's stop request: a layer ends early
  // on it, and the layers over that one are not drawn.
  void Draw(const PictureFrame& frame, QSize size, const std::function<void()>& processEvents, const bool& stop);
  // The picture drawn again through `painter`, onto a white area of its
  // size in pixels; nothing before the first drawing.
  void Redraw(QPainter& painter) const;
  // A white image of the picture's size with what every layer over `layer`
  // puts over it.
  QImage CoverOver(const PlotLayer& layer) const;
  // The canvas of the drawing under way; null between drawings.
  PlotCanvas* DrawingCanvas() const { return drawingCanvas_; }
  // The control shows `changed` anew.
  void Show(const QRect& changed);
  // Text over the picture as it stands (on a white picture of the control's
  // size when there is none yet); its box is marked in `keepWhite` unless
  // that is null.
  void WriteOver(int x, int y, const QString& text, QRgb colour, std::vector<std::uint8_t>* keepWhite);

 private:
  class Pass;
  void NewImage(QSize size);

  QWidget* shownOn_ = nullptr;
  std::vector<PlotLayer*> layers_;
  QImage image_;
  bool exists_ = false;
  PictureFrame frame_;
  std::uint64_t drawings_ = 0;
  PlotCanvas* drawingCanvas_ = nullptr;
};

}  // namespace veltrane::plot
