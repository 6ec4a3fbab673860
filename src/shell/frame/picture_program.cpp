// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/frame/picture_program.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QMainWindow>
#include <QTabWidget>
#include <exception>

#include "shell/plot/plot_picture.h"
#include "shell/plot/trajectory_plot.h"
#include "shell/ui/console_dialogs.h"
#include "shell/ui/dialogs.h"
#include "shell/ui/guarded.h"

namespace veltrane::frame {
namespace {

constexpr int kWritten = 0;
constexpr int kFailed = 1;
// A top-level window takes its new size from the platform, in an event or
// two; the menu bar may wrap onto another line at the new width.
constexpr int kSizingRounds = 4;

// The shown window sized so that its pages get `size`.
bool SizePage(QMainWindow& window, const QTabWidget& pages, QSize size) {
  for (int round = 0; round < kSizingRounds; ++round) {
    QCoreApplication::processEvents();
    const QSize page = pages.currentWidget()->size();
    if (page == size) return true;
    window.resize(window.size() + size - page);
  }
  return pages.currentWidget()->size() == size;
}

// Shown, up to date and complete: the drawings that the page change and
// the sizing queued have run, and the level lines are in.
bool CompletePicture(plot::PlotPicture& plot) {
  for (;;) {
    QCoreApplication::processEvents();
    if (!plot.PreparePicture()) return false;
    if (!plot.PictureAwaited()) return true;
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
  }
}

}  // namespace

void ChooseOffscreenPlatform() { qputenv("QT_QPA_PLATFORM", "offscreen"); }

int WritePictureOfRun(const PictureWindowMaker& makeWindow, const ProgramIdentity& identity, const QString& dataFile,
                      const PictureRequest& request) {
  // 2.
  ui::ConsoleDialogs dialogs(QString::fromLatin1(identity.command));
  const QString pageName = QString::fromLatin1(identity.picturePages[static_cast<std::size_t>(request.page)].name);
  // 3., 4.
  const std::unique_ptr<PictureWindow> window =
      makeWindow(SettingsLocation::UserStore(identity.settingsKey).ReadOnly());
  QMainWindow& main = window->MainWindow();
  const plot::PictureCommands& pictures = window->Pictures();
  const plot::PictureCommands::Page& page = pictures.PlotPages().at(static_cast<std::size_t>(request.page));
  QTabWidget& pages = *pictures.PageControl();
  // The window's smallest size keeps a user's input page readable; a plot
  // page smaller than the one it allows is a picture of its own. Set before
  // the window exists on the platform, which has no use for it; a smallest
  // size of its own (not 0 x 0), so that the layout sets none.
  if (request.pageSize) main.setMinimumSize(1, 1);
  main.show();
  if (request.pageSize && !SizePage(main, pages, *request.pageSize)) {
    dialogs.Say(QStringLiteral("the window cannot give its pages %1x%2 pixels")
                    .arg(request.pageSize->width())
                    .arg(request.pageSize->height()));
    return kFailed;
  }
  if (!window->OpenDataFile(dataFile)) return kFailed;
  if (!pages.isTabVisible(pages.indexOf(page.page))) {
    const char* absence = identity.picturePages[static_cast<std::size_t>(request.page)].absence;
    dialogs.Say(QStringLiteral("'%1': its task has no %2 page%3")
                    .arg(dataFile, pageName,
                         absence != nullptr ? QStringLiteral(" (%1)").arg(QString::fromLatin1(absence)) : QString()));
    return kFailed;
  }
  // 5. What the run reports, its box says; whatever fails in it, the page
  // shows what the window shows then.
  ui::Guarded(&main, [&] {
    if (request.compare) {
      window->CompareMethods();
    } else {
      window->RunTask();
    }
  });
  // The replay at the iteration asked for, the run's trajectory plot
  // telling the other pages.
  if (request.iteration) {
    auto* trajectory = main.findChild<plot::TrajectoryPlot*>();
    if (trajectory == nullptr || *request.iteration > trajectory->LastIteration()) {
      dialogs.Say(QStringLiteral("--iteration: the run has iterations 0 to %1")
                      .arg(trajectory != nullptr ? trajectory->LastIteration() : -1));
      return kFailed;
    }
    trajectory->ShowIteration(*request.iteration);
  }
  pages.setCurrentWidget(page.page);
  // 6.
  if (!CompletePicture(*page.plot)) {
    dialogs.Say(QStringLiteral("the %1 page has no picture after the run").arg(pageName));
    return kFailed;
  }
  try {
    plot::WritePicture(*page.plot, ui::FilePath(request.file), request.svg, pictures.Texts().title);
  } catch (...) {
    dialogs.Say(ui::ErrorText(std::current_exception()));
    return kFailed;
  }
  return kWritten;
}

}  // namespace veltrane::frame
