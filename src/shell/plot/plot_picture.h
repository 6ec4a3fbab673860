// SPDX-License-Identifier: GPL-3.0-or-later
// A plot's picture saved to a file or copied to the clipboard: PNG, the
// picture as shown, or SVG, the same picture drawn once more through the
// vector canvas (its lines, markers, labels and level lines as elements of
// their own). Each plot that offers its picture implements PlotPicture;
// the commands below are the same for both programs' plots.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QObject>
#include <QString>
#include <filesystem>
#include <vector>

class QAction;
class QMenu;
class QPainter;
class QPoint;
class QTabWidget;
class QWidget;

namespace veltrane::plot {

// What a program says about its pictures.
struct PictureTexts {
  QString save;          // the save command: "Сохранить график..."
  QString copy;          // the copy command (Ctrl+C)
  QString dialogTitle;   // the save dialog's title
  QString filter;        // its filter, PNG first, then SVG
  QString title;         // the SVG document's title: the program's name
  QString staleMessage;  // a picture that no longer shows the data and cannot be drawn again
  QString caption;       // that message's caption
};

class PlotPicture {
 public:
  virtual ~PlotPicture() = default;
  // A picture that can be saved or copied now: one exists, and neither a
  // drawing nor a run is under way.
  virtual bool HasPicture() const = 0;
  // Just before saving or copying: HasPicture, and a picture that no longer
  // matches what it shows is brought up to date first where it can be
  // (false when it cannot; the user has been told why when that helps).
  virtual bool PreparePicture() = 0;
  // The picture as shown.
  virtual const QImage& Picture() const = 0;
  // The same picture drawn again through `painter`, onto a white area of
  // the picture's size in pixels.
  virtual void DrawPicture(QPainter& painter) const = 0;
  // The picture still waits for a part made later, away from the drawing
  // (level lines); one saved meanwhile lacks it.
  virtual bool PictureAwaited() const { return false; }
};

// The picture's PNG file, with its resolution.
QByteArray PictureToPng(const QImage& picture);
// The picture's SVG document: DrawPicture on Qt's SVG generator, the view
// box the picture's size in pixels, at the picture's resolution. Its paths
// and markers are written by the vector canvas itself (SvgDocument).
QByteArray PictureToSvg(const PlotPicture& plot, const QString& title);
// The same picture as Qt's generator alone writes it, every line and
// marker an element of its own: the plain form that PictureToSvg must
// render like.
QByteArray PictureToPlainSvg(const PlotPicture& plot, const QString& title);

// The picture written to `path` all or nothing, as SVG or as PNG; a failed
// write raises EFileWriteError (the file that was there is then unchanged).
void WritePicture(const PlotPicture& plot, const std::filesystem::path& path, bool svg, const QString& title);

// The save command: the dialog (through ui::Dialogs(); "graph_" and the
// date and time as the proposed name, the PNG filter first, in the folder of
// the last picture, ui::FileKind::Picture), then the file in the form its
// name ends in (".svg": SVG, anything else PNG), written all or nothing.
// Cancelling writes nothing; a failed write raises EFileWriteError (the
// file that was there is then unchanged).
void SavePicture(QWidget* owner, PlotPicture& plot, const PictureTexts& texts);
// The copy command: the picture as shown onto the clipboard.
void CopyPicture(PlotPicture& plot);

// The plot's context menu "pmGraph" with both commands ("pmSaveGraph",
// "pmCopyGraph"), popped up at `globalPos`, off while the plot has no
// picture; it goes when it closes. The commands run guarded (a failure goes
// to the error report of `owner`'s window), which `plot` must outlive.
QMenu* ShowPictureMenu(QWidget* owner, PlotPicture& plot, const PictureTexts& texts, const QPoint& globalPos);

// A window's picture commands for the plot of the page shown: the save item
// "miSaveGraph" of its File menu and the copy command "miCopyGraph" (Ctrl+C,
// a window shortcut that is on only while a plot page shows, so that the
// other pages keep their own Ctrl+C; a focused edit keeps it anyway). The
// save item is off on the other pages and while the plot has no picture.
class PictureCommands : public QObject {
  Q_OBJECT
 public:
  struct Page {
    QWidget* page;
    PlotPicture* plot;
  };

  PictureCommands(QWidget* window, QTabWidget* pages, PictureTexts texts);

  // `plot` is the picture of `page`; both outlive the commands' use.
  void AddPlotPage(QWidget* page, PlotPicture& plot);
  // miSaveGraph into `menu` just after `after` (at its end when null); the
  // item's state is brought up to date whenever the menu opens.
  QAction* AddSaveItem(QMenu* menu, QAction* after);

  QAction* SaveItem() const { return miSaveGraph; }
  QAction* CopyItem() const { return miCopyGraph; }
  // The items' state for the page shown now.
  void UpdateItems();
  // The plot of the page shown, or null.
  PlotPicture* CurrentPlot() const;
  // The plot pages in the order they were added, in the page control
  // PageControl; what the pictures say.
  const std::vector<Page>& PlotPages() const { return plots_; }
  QTabWidget* PageControl() const { return pages_; }
  const PictureTexts& Texts() const { return texts_; }

 private:
  QWidget* window_;
  QTabWidget* pages_;
  PictureTexts texts_;
  std::vector<Page> plots_;
  QAction* miSaveGraph = nullptr;
  QAction* miCopyGraph = nullptr;
};

}  // namespace veltrane::plot
