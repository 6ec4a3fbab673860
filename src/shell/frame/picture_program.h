// SPDX-License-Identifier: GPL-3.0-or-later
// A window program run for a picture (--picture): the data file's task run
// in the window as the calculate button runs it, and a plot page's picture
// written as the window's picture save writes it, with no window on any
// display and nobody to answer it:
//   1. Qt's offscreen platform, chosen before the application object exists;
//   2. the boxes on standard error, answered at once (ui::ConsoleDialogs);
//   3. the user's settings read as at a start and never written, so that
//      nothing but the picture's file is written (no result saved, no
//      folder remembered);
//   4. the window opened, its plot page at the size asked, the data file
//      opened as the load command opens it;
//   5. the task run, whatever its verdict (with --compare every method one
//      after another, as the window's comparison of methods runs them), and
//      with --iteration K the replay at K (the other pages told), and the
//      page shown;
//   6. the picture, its level lines waited for, written all or nothing.
// Exit status 0 when the picture is written; 1, with the reason on standard
// error, when the file cannot be read, its task has no such page, the page
// has no picture after the run or the picture cannot be written.
#pragma once

#include <QString>
#include <functional>
#include <memory>
#include <utility>

#include "shell/frame/program_arguments.h"
#include "shell/frame/settings_location.h"

class QMainWindow;

namespace veltrane::plot {
class PictureCommands;
}

namespace veltrane::frame {

// What the picture's run needs of a window.
class PictureWindow {
 public:
  virtual ~PictureWindow() = default;
  virtual QMainWindow& MainWindow() = 0;
  // The plot pages, in the order of the program's PicturePageNames.
  virtual plot::PictureCommands& Pictures() = 0;
  // The load command's part after its dialog: false when the file was
  // refused (its box has said why).
  virtual bool OpenDataFile(const QString& path) = 0;
  // The calculate button's press.
  virtual void RunTask() = 0;
  // The comparison of methods' command.
  virtual void CompareMethods() = 0;
};

// `Window` made on a settings location, with OpenDataFile, btnCalcClick,
// miCompareMethodsClick and PagePictures.
template <class Window>
class PictureWindowOf final : public PictureWindow {
 public:
  explicit PictureWindowOf(SettingsLocation settings) : window_(std::move(settings)) {}
  QMainWindow& MainWindow() override { return window_; }
  plot::PictureCommands& Pictures() override { return window_.PagePictures(); }
  bool OpenDataFile(const QString& path) override { return window_.OpenDataFile(path); }
  void RunTask() override { window_.btnCalcClick(); }
  void CompareMethods() override { window_.miCompareMethodsClick(); }

 private:
  Window window_;
};

using PictureWindowMaker = std::function<std::unique_ptr<PictureWindow>(SettingsLocation settings)>;

// Step 1, before the application object exists.
void ChooseOffscreenPlatform();
// Steps 2 to 6, with the application object; the exit status.
int WritePictureOfRun(const PictureWindowMaker& makeWindow, const ProgramIdentity& identity, const QString& dataFile,
                      const PictureRequest& request);

template <class Window>
int WritePictureOfRun(const ProgramIdentity& identity, const QString& dataFile, const PictureRequest& request) {
  return WritePictureOfRun(
      [](SettingsLocation settings) -> std::unique_ptr<PictureWindow> {
        return std::make_unique<PictureWindowOf<Window>>(std::move(settings));
      },
      identity, dataFile, request);
}

}  // namespace veltrane::frame
