// SPDX-License-Identifier: GPL-3.0-or-later
// A trajectory plot in a shown window, with the program's side played by
// the test: settings, run flags, event passes, the widget under the cursor
// and every message box and beep recorded instead of shown.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QString>
#include <QTimer>
#include <QToolButton>
#include <QWidget>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "looptuner/window/tunivar_kit.h"
#include "minimizer/window/optimor_kit.h"
#include "shell/plot/graph_image.h"
#include "shell/plot/plot_canvas.h"
#include "shell/plot/trajectory_plot.h"
#include "shell/plot_math/points_source.h"
#include "shell/ui/dialogs.h"

// Readable failures for Qt values.
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }
// gtest finds PrintTo through the argument's own namespace, and Qt's types are global, so these
// functions stay outside veltrane. Only the size is printed: two images of one size that differ in
// a pixel read alike in a failure.
inline void PrintTo(const QImage& image, std::ostream* out) {
  *out << "QImage " << image.width() << "x" << image.height();
}

namespace veltrane::plot::testing {

// The programs' own plots, whose differences the tests check.
inline GraphConfig OptimorGraphConfig() { return minimizer::OptimorKit().graph; }
inline GraphConfig TunivarGraphConfig() { return looptuner::TunivarKit().graph; }

struct RecordedMessage {
  QString caption, text;
  ui::MessageIcon icon;
  ui::MessageButtons buttons;
};

// Installs itself as the program's dialogs on construction and leaves none, not the previous ones,
// on destruction, so only one object should live at a time.
class RecordingDialogs final : public ui::UserDialogs {
 public:
  RecordingDialogs() { ui::SetDialogs(this); }
  ~RecordingDialogs() override { ui::SetDialogs(nullptr); }

  ui::MessageAnswer Message(QWidget*, const QString& caption, const QString& text, ui::MessageIcon icon,
                            ui::MessageButtons buttons) override {
    messages.push_back({caption, text, icon, buttons});
    // The preset answer serves Yes/No questions alone; every other box is answered Ok.
    return buttons == ui::MessageButtons::YesNo ? answer : ui::MessageAnswer::Ok;
  }
  std::optional<QString> SaveFileName(QWidget*, const ui::FileDialogRequest& request) override {
    saveRequests.push_back(request);
    // The request is already recorded, so a test can tell a cancelled dialog from one that was not
    // opened.
    if (saveAnswers.empty()) return std::nullopt;
    QString name = saveAnswers.front();
    saveAnswers.pop_front();
    return name;
  }
  std::optional<QString> OpenFileName(QWidget*, const ui::FileDialogRequest&) override { return std::nullopt; }
  void Beep(int frequencyHz, int durationMs) override { beeps.push_back({frequencyHz, durationMs}); }

  std::vector<RecordedMessage> messages;
  std::vector<std::pair<int, int>> beeps;
  // No unless a test says otherwise, so a question it did not foresee is declined.
  ui::MessageAnswer answer = ui::MessageAnswer::No;
  // The save dialogs asked, and their answers in order (none left: cancelled).
  std::vector<ui::FileDialogRequest> saveRequests;
  std::deque<QString> saveAnswers;
};

// Tests call Make and then drive the plot. The hooks capture this fixture and read its fields at
// each call, so a field changed after Make counts too. window is declared after the state the
// hooks use and is therefore destroyed first, while that state is still alive.
class PlotTest : public ::testing::Test {
 protected:
  // The plot of `config` on a shown window, its image `width` x `height`,
  // ready to draw (as after a run that ended well).
  void Make(GraphConfig config, int width = 580, int height = 240) {
    GraphHooks hooks;
    hooks.accuracy = [this] { return accuracy; };
    hooks.numberFormat = [this] { return numberFormat; };
    // A pointer, not a function: what is written through it shows in the fixture's own flag.
    hooks.plotStale = &plotStale;
    hooks.running = [this] { return running; };
    hooks.enableExtraControls = [this](bool enabled) { extraEnabled.push_back(enabled); };
    hooks.showProgress = [this](bool visible) { progressShown.push_back(visible); };
    hooks.startRun = [this] { ++runsStarted; };
    hooks.drawingFinished = [this] { ++drawingsFinished; };
    hooks.autoScale = [this] { return autoScale; };
    hooks.bigPoints = [this] { return bigPoints; };
    hooks.showNumbersDefault = [this] { return showNumbersDefault; };
    // No Qt events are processed here. The count goes up before duringEvents runs, so on the first
    // pass the callback already reads 1.
    hooks.processEvents = [this] {
      ++eventPasses;
      if (duringEvents) duringEvents();
    };
    hooks.widgetUnderCursor = [this] { return underCursor; };
    // A second Make destroys the previous window once the new one exists; plot then points into
    // the new one.
    window = std::make_unique<QWidget>();
    window->resize(width + 100, height + 60);
    plot = new TrajectoryPlot(std::move(config), source, std::move(hooks), window.get());
    plot->setGeometry(0, 0, width + 100, height + 60);
    window->show();
    window->activateWindow();
    // activateWindow only asks the window system; this sets Qt's active window at once.
    QApplication::setActiveWindow(window.get());
    SetImageSize(width, height);
    Find<QToolButton>("sbDrawGraph")->setEnabled(true);
    Find<QToolButton>("sbZoomGraph")->setEnabled(true);
  }

  // The plot's control of that object name; the test fails when there is
  // none of that kind.
  template <typename Control>
  Control* Find(const char* name) const {
    Control* control = plot->findChild<Control*>(QString::fromLatin1(name));
    // An ASSERT cannot stand in a function that returns a value, so after a failure here the null
    // is still returned.
    EXPECT_NE(control, nullptr) << name;
    return control;
  }

  void SetImageSize(int width, int height) {
    Find<QWidget>("pnlGraph")->resize(width, height);
    Find<GraphImage>("imgGraph")->resize(width, height);
  }

  void TypeBounds(const char* minX, const char* maxX, const char* minY, const char* maxY) {
    // setText emits no editingFinished, so filling the edits alone does not act like a user
    // leaving a field.
    Find<QLineEdit>("edMinX")->setText(QString::fromLatin1(minX));
    Find<QLineEdit>("edMaxX")->setText(QString::fromLatin1(maxX));
    Find<QLineEdit>("edMinY")->setText(QString::fromLatin1(minY));
    Find<QLineEdit>("edMaxY")->setText(QString::fromLatin1(maxY));
  }

  QStringList Bounds() const {
    return {Find<QLineEdit>("edMinX")->text(), Find<QLineEdit>("edMaxX")->text(), Find<QLineEdit>("edMinY")->text(),
            Find<QLineEdit>("edMaxY")->text()};
  }

  QRgb Pixel(int x, int y) const { return plot->Picture().pixel(x, y); }

  RecordingDialogs dialogs;
  PointsSource source;
  long double accuracy = 1e-3L;
  std::string numberFormat = "0.000";
  bool plotStale = false;
  bool running = false;
  bool autoScale = true;
  bool bigPoints = false;
  bool showNumbersDefault = false;
  std::vector<bool> extraEnabled;
  std::vector<bool> progressShown;
  int runsStarted = 0;
  int drawingsFinished = 0;
  int eventPasses = 0;
  // Empty unless a test sets it; runs inside each event pass the plot asks for, so a test can act
  // in the middle of the plot's work.
  std::function<void()> duringEvents;
  QWidget* underCursor = nullptr;
  std::unique_ptr<QWidget> window;
  TrajectoryPlot* plot = nullptr;
};

}  // namespace veltrane::plot::testing
