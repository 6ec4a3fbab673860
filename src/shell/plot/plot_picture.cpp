// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/plot/plot_picture.h"

#include <QAction>
#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QImageWriter>
#include <QKeySequence>
#include <QMenu>
#include <QPainter>
#include <QSvgGenerator>
#include <QTabWidget>
#include <cmath>
#include <string_view>
#include <utility>

#include "shell/core/errors.h"
#include "shell/plot/svg_document.h"
#include "shell/store/file_io.h"
#include "shell/store/file_names.h"
#include "shell/ui/dialogs.h"
#include "shell/ui/file_folders.h"
#include "shell/ui/guarded.h"

namespace veltrane::plot {

// Encodes a plot's picture as PNG or SVG and runs the commands that save or copy it. PNG takes the
// image as shown, while SVG has the plot draw itself again through a generator. SavePicture and
// CopyPicture both call PreparePicture first and do nothing when it refuses. The context menu and
// PictureCommands lead to these same two functions; PictureCommands picks the plot by the page
// shown and keeps its two actions enabled to match.
QByteArray PictureToPng(const QImage& picture) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, "png");
  if (!writer.write(picture))
    throw EAppError("The picture cannot be encoded as PNG: " + writer.errorString().toStdString());
  return bytes;
}

namespace {

// The picture drawn through `generator`, which writes into `bytes`.
void DrawSvg(const PlotPicture& plot, const QString& title, QSvgGenerator& generator, QByteArray& bytes) {
  const QImage& picture = plot.Picture();
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  generator.setOutputDevice(&buffer);
  // Size and view box are the same, so one SVG unit is one pixel of the picture and the plot can
  // draw with its usual pixel coordinates.
  generator.setSize(picture.size());
  generator.setViewBox(QRect(QPoint(0, 0), picture.size()));
  // The texts measure as they do in the picture shown.
  generator.setResolution(static_cast<int>(std::lround(picture.dotsPerMeterX() * 0.0254)));
  generator.setTitle(title);
  QPainter painter;
  if (!painter.begin(&generator)) throw EAppError("The picture cannot be drawn as SVG.");
  painter.fillRect(QRect(QPoint(0, 0), picture.size()), Qt::white);
  plot.DrawPicture(painter);
  // Qt's generator writes its document out when painting ends, so this must happen while the
  // buffer is still alive.
  painter.end();
}

}  // namespace

QByteArray PictureToSvg(const PlotPicture& plot, const QString& title) {
  SvgDocument document;
  QByteArray generated;
  // The document stands in for a plain generator while the plot draws. Splice then needs that same
  // object together with the finished bytes, so it comes after the drawing.
  DrawSvg(plot, title, document, generated);
  return document.Splice(generated);
}

QByteArray PictureToPlainSvg(const PlotPicture& plot, const QString& title) {
  QSvgGenerator generator;
  QByteArray bytes;
  DrawSvg(plot, title, generator, bytes);
  return bytes;
}

void WritePicture(const PlotPicture& plot, const std::filesystem::path& path, bool svg, const QString& title) {
  // The whole file is made in memory first: an encoding error throws here, before the file at the
  // path is touched.
  const QByteArray bytes = svg ? PictureToSvg(plot, title) : PictureToPng(plot.Picture());
  store::ReplaceFile(path, std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

void SavePicture(QWidget* owner, PlotPicture& plot, const PictureTexts& texts) {
  // Asked before the dialog opens, so that the user does not choose a name for a picture that
  // cannot be saved.
  if (!plot.PreparePicture()) return;
  ui::FileDialogRequest request;
  request.title = texts.dialogTitle;
  request.filter = texts.filter;
  request.defaultSuffix = QStringLiteral("png");
  request.suffixFollowsFilter = true;
  request.initialName = QString::fromStdString(store::TimeStampedName("graph_", store::CurrentLocalTime()));
  request.confirmOverwrite = true;
  const std::optional<QString> chosen = ui::ChooseSaveFile(owner, ui::FileKind::Picture, request);
  if (!chosen) return;
  const ui::WaitCursor wait;  // an SVG of a long path takes a moment to make
  // The name decides the form, not the filter chosen: "a.SVG" gives SVG, as case is ignored, and
  // any other ending gives PNG.
  WritePicture(plot, ui::FilePath(*chosen), chosen->endsWith(QStringLiteral(".svg"), Qt::CaseInsensitive), texts.title);
}

void CopyPicture(PlotPicture& plot) {
  if (!plot.PreparePicture()) return;
  QGuiApplication::clipboard()->setImage(plot.Picture());
}

QMenu* ShowPictureMenu(QWidget* owner, PlotPicture& plot, const PictureTexts& texts, const QPoint& globalPos) {
  auto* menu = new QMenu(owner);
  menu->setObjectName(QStringLiteral("pmGraph"));
  menu->setAttribute(Qt::WA_DeleteOnClose);
  // The commands hang on the window and not on the menu, which deletes itself on closing.
  QWidget* window = owner->window();
  QAction* save = menu->addAction(texts.save);
  save->setObjectName(QStringLiteral("pmSaveGraph"));
  // The texts are captured by value, since popup returns at once and the command runs later, when
  // the caller's texts may be gone. The plot is captured by reference.
  QObject::connect(save, &QAction::triggered, window,
                   [window, &plot, texts] { ui::Guarded(window, [&] { SavePicture(window, plot, texts); }); });
  QAction* copy = menu->addAction(texts.copy);
  copy->setObjectName(QStringLiteral("pmCopyGraph"));
  copy->setShortcut(QKeySequence::Copy);  // shown; the window's own shortcut does it
  QObject::connect(copy, &QAction::triggered, window,
                   [window, &plot] { ui::Guarded(window, [&] { CopyPicture(plot); }); });
  // Set once, as the menu opens.
  for (QAction* action : {save, copy}) action->setEnabled(plot.HasPicture());
  menu->popup(globalPos);
  return menu;
}

PictureCommands::PictureCommands(QWidget* window, QTabWidget* pages, PictureTexts texts)
    : QObject(window), window_(window), pages_(pages), texts_(std::move(texts)) {
  miSaveGraph = new QAction(texts_.save, this);
  miSaveGraph->setObjectName(QStringLiteral("miSaveGraph"));
  ui::ConnectGuarded(miSaveGraph, &QAction::triggered, window_, [this] {
    if (PlotPicture* plot = CurrentPlot()) SavePicture(window_, *plot, texts_);
  });
  miCopyGraph = new QAction(texts_.copy, this);
  miCopyGraph->setObjectName(QStringLiteral("miCopyGraph"));
  miCopyGraph->setShortcut(QKeySequence::Copy);
  miCopyGraph->setShortcutContext(Qt::WindowShortcut);
  // A shortcut works only for an action that belongs to a widget, and this one is put into no menu
  // here.
  window_->addAction(miCopyGraph);
  ui::ConnectGuarded(miCopyGraph, &QAction::triggered, window_, [this] {
    if (PlotPicture* plot = CurrentPlot()) CopyPicture(*plot);
  });
  connect(pages_, &QTabWidget::currentChanged, this, [this] { UpdateItems(); });
  // No page has been added yet, so both items start disabled.
  UpdateItems();
}

void PictureCommands::AddPlotPage(QWidget* page, PlotPicture& plot) {
  plots_.push_back({page, &plot});
  // The page added may be the one already shown, in which case no page change would follow to
  // enable the items.
  UpdateItems();
}

QAction* PictureCommands::AddSaveItem(QMenu* menu, QAction* after) {
  const QList<QAction*> actions = menu->actions();
  const qsizetype at = after != nullptr ? actions.indexOf(after) : -1;
  // Inserting before null appends. In a menu of three, `after` at index 1 inserts before item 2;
  // `after` at index 2, null or not in the menu puts the item at the end.
  menu->insertAction(at >= 0 && at + 1 < actions.size() ? actions[at + 1] : nullptr, miSaveGraph);
  // A plot can gain or lose its picture without a page change, so the state is read anew at each
  // opening.
  connect(menu, &QMenu::aboutToShow, this, [this] { UpdateItems(); });
  return miSaveGraph;
}

PlotPicture* PictureCommands::CurrentPlot() const {
  QWidget* shown = pages_->currentWidget();
  for (const Page& page : plots_)
    if (page.page == shown) return page.plot;
  return nullptr;
}

void PictureCommands::UpdateItems() {
  const PlotPicture* plot = CurrentPlot();
  miSaveGraph->setEnabled(plot != nullptr && plot->HasPicture());
  // Copy asks only for a plot page: its shortcut can be pressed with no menu opened to refresh the
  // state, and CopyPicture checks the picture itself.
  miCopyGraph->setEnabled(plot != nullptr);
}

}  // namespace veltrane::plot
