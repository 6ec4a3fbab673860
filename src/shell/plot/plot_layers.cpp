// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/plot/plot_layers.h"

#include <QPainter>
#include <QScopeGuard>
#include <QWidget>

#include "shell/plot/graph_image.h"
#include "shell/plot/plot_frame.h"

namespace veltrane::plot {

void BackgroundLayer::Draw(PlotCanvas& canvas, const PictureFrame& frame, DrawingPass&) { Redraw(canvas, frame); }

void BackgroundLayer::Redraw(PlotCanvas& canvas, const PictureFrame& frame) const {
  DrawPlotBackground(canvas, frame.axes, frame.rangeX, frame.rangeY, frame.epsilon);
}

// An event pass of the drawing: the text painter closed and what is drawn
// so far shown while the events run, the image taken up again after them.
class LayeredPicture::Pass final : public DrawingPass {
 public:
  Pass(LayeredPicture& picture, PlotCanvas& canvas, const std::function<void()>& processEvents, const bool& stop)
      : DrawingPass(stop), picture_(picture), canvas_(canvas), processEvents_(processEvents) {}

  void LetEventsRun() override {
    canvas_.EndText();
    const QRect dirty = canvas_.TakeDirty();
    if (!dirty.isEmpty()) picture_.Show(dirty);
    processEvents_();
    canvas_.Resume();
  }

 private:
  LayeredPicture& picture_;
  PlotCanvas& canvas_;
  const std::function<void()>& processEvents_;
};

const QFont& LayeredPicture::Font() const { return shownOn_->font(); }

void LayeredPicture::NewImage(QSize size) {
  image_ = NewPlotPicture(*shownOn_, size.width(), size.height());
  shownOn_->update();
}

void LayeredPicture::Draw(const PictureFrame& frame, QSize size, const std::function<void()>& processEvents,
                          const bool& stop) {
  NewImage(size);
  exists_ = true;
  frame_ = frame;
  frame_.drawing = ++drawings_;
  PlotCanvas canvas(image_, Font());
  // A layer that comes late (from another thread) goes in at an event pass.
  drawingCanvas_ = &canvas;
  const auto drawn = qScopeGuard([this] { drawingCanvas_ = nullptr; });
  Pass pass(*this, canvas, processEvents, stop);
  // A stopped drawing ends with the layer that saw the stop.
  for (PlotLayer* layer : layers_) {
    layer->Draw(canvas, frame_, pass);
    if (pass.StopRequested()) break;
  }
  canvas.EndText();
  Show(canvas.TakeDirty());
}

void LayeredPicture::Redraw(QPainter& painter) const {
  if (!exists_) return;
  PlotCanvas canvas(painter, image_.size(), Font());
  for (const PlotLayer* layer : layers_) layer->Redraw(canvas, frame_);
}

QImage LayeredPicture::CoverOver(const PlotLayer& layer) const {
  QImage cover = NewPlotPicture(*shownOn_, image_.width(), image_.height());
  {
    PlotCanvas canvas(cover, Font());
    bool over = false;
    for (const PlotLayer* each : layers_) {
      if (over) each->Cover(canvas, frame_);
      over = over || each == &layer;
    }
  }
  return cover;
}

void LayeredPicture::Show(const QRect& changed) { shownOn_->update(changed); }

void LayeredPicture::WriteOver(int x, int y, const QString& text, QRgb colour, std::vector<std::uint8_t>* keepWhite) {
  if (image_.isNull()) NewImage(shownOn_->size());
  PlotCanvas canvas(image_, Font());
  if (keepWhite != nullptr) canvas.KeepWhiteIn(keepWhite);
  canvas.TextOut(x, y, text, colour);
  canvas.EndText();
  Show(canvas.TakeDirty());
}

}  // namespace veltrane::plot
