// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/frame/window_frame.h"

#include <QEvent>
#include <QMainWindow>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

#include "shell/frame/comparison_page.h"
#include "shell/frame/progress_panel.h"
#include "shell/frame/record_marks.h"
#include "shell/plot/trajectory_plot.h"
#include "shell/ui/dialogs.h"
#include "shell/ui/guarded.h"
#include "shell/ui/log_host.h"
#include "shell/ui/log_view.h"
#include "shell/ui/object_names.h"

namespace veltrane::frame {
namespace {

constexpr int kPanelHeight = 44;
constexpr int kButtonTop = 10;
// From the right: the window's edge, btnCalc, a gap, sbDrawGraph, a gap,
// sbZoomGraph; the progress display ends a gap before the leftmost.
constexpr int kCalcRightMargin = 16;
constexpr int kButtonGap = 10;
constexpr int kCalcWidth = 90;
constexpr int kCalcHeight = 25;

}  // namespace

WindowFrame::WindowFrame(WindowFrameTexts texts, QMainWindow* window) : QWidget(window), texts_(std::move(texts)) {
  setObjectName(QStringLiteral("pnlClient"));
  window->setCentralWidget(this);
  pageControl_ = ui::Named(new QTabWidget(this), "PageControl");
  pnlBottom = ui::Named(new QWidget(this), "pnlBottom");
  btnCalc = ui::Named(new QPushButton(texts_.calculate, pnlBottom), "btnCalc");
  btnCalc->resize(kCalcWidth, kCalcHeight);
  progress_ = new ProgressPanel(texts_.speedSuffix, pnlBottom);
  ui::ConnectGuarded(pageControl_, &QTabWidget::currentChanged, this, [this] { PageControlChange(); });
}

WindowFrame::~WindowFrame() = default;

void WindowFrame::FillPage(QWidget* page, QWidget* content) {
  auto* layout = new QVBoxLayout(page);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(content);
}

QWidget* WindowFrame::AddPage(const char* name, const QString& caption) {
  QWidget* page = ui::Named(new QWidget, name);
  pageControl_->addTab(page, caption);
  return page;
}

void WindowFrame::AddInputPage(QWidget* page, const QString& caption, QWidget* lastControl) {
  pageControl_->addTab(page, caption);
  QWidget::setTabOrder(lastControl, btnCalc);
}

QWidget* WindowFrame::InputPage() const { return pageControl_->widget(0); }

ui::LogView* WindowFrame::AddResultLog(QWidget* page) {
  memoResult = ui::Named(new ui::LogView(page), "memoResult");
  FillPage(page, memoResult);
  memoResult->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  QPalette palette = memoResult->palette();
  palette.setColor(QPalette::Base, palette.color(QPalette::Window));
  memoResult->setPalette(palette);
  memoResult->SetMenuTexts(texts_.logCopy, texts_.logSelectAll);
  resultPage_ = page;
  WatchPage(page,
            [this] {
              if (!scrollLogWhenShown_) return;
              scrollLogWhenShown_ = false;
              memoResult->ScrollToEnd();
            },
            {});
  return memoResult;
}

void WindowFrame::AddTrajectoryPlot(plot::TrajectoryPlot* plot, QWidget* page) {
  plot_ = plot;
  graphPage_ = page;
  marks_ = std::make_unique<RecordMarks>(record_, plot->Source());
  plot->SetReplayMarks(marks_.get());
  plot->setParent(page);
  FillPage(page, plot);
  for (QWidget* control : std::initializer_list<QWidget*>{plot->DrawButton(), plot->ZoomButton(), plot->ReadoutLabelX(),
                                                          plot->ReadoutLabelY()}) {
    const bool hidden = control->isHidden();
    control->setParent(pnlBottom);
    control->setHidden(hidden);
  }
  plot->ReadoutLabelX()->move(8, 4);
  plot->ReadoutLabelY()->move(8, 22);
  WatchPage(
      page, [plot] { plot->tsGraphShow(); }, [plot] { plot->tsGraphHide(); });
  // The replay's line: the log's own line of the iteration, "k=<i>:...".
  plot->SetIterationLines([this](int iteration) {
    if (memoResult == nullptr) return QString();
    const std::string prefix = "k=" + std::to_string(iteration) + ":";
    for (std::size_t i = 0; i < memoResult->LineCount(); ++i) {
      const std::string_view line = memoResult->Line(i);
      if (line.starts_with(prefix)) return QString::fromUtf8(line.data(), static_cast<qsizetype>(line.size()));
    }
    return QString();
  });
}

void WindowFrame::WatchPage(QWidget* page, std::function<void()> shown, std::function<void()> hidden) {
  watches_.push_back({page, std::move(shown), std::move(hidden)});
}

void WindowFrame::ShowComparison(const compare::ComparisonTable* table) {
  const int index = comparison_ != nullptr ? pageControl_->indexOf(comparison_) : -1;
  if (table == nullptr) {
    if (index < 0) return;
    // Left first, so that its watchers hear it go.
    if (pageControl_->currentIndex() == index) pageControl_->setCurrentWidget(resultPage_ ? resultPage_ : InputPage());
    pageControl_->removeTab(pageControl_->indexOf(comparison_));
    return;
  }
  if (comparison_ == nullptr) {
    comparison_ = new ComparisonPage(texts_.comparison);
    WatchPage(
        comparison_,
        [this] {
          if (comparisonChanged_) comparisonChanged_(comparison_);
        },
        [this] {
          if (comparisonChanged_) comparisonChanged_(nullptr);
        });
  }
  comparison_->SetTable(*table);
  if (index < 0) pageControl_->addTab(comparison_, texts_.comparison.caption);
}

void WindowFrame::WatchComparison(std::function<void(const ComparisonPage* shown)> changed) {
  comparisonChanged_ = std::move(changed);
}

void WindowFrame::ShowRunning(bool running) { btnCalc->setText(running ? texts_.stop : texts_.calculate); }

void WindowFrame::PageControlChange() {
  QWidget* page = pageControl_->currentWidget();
  QWidget* left = std::exchange(shownPage_, page);
  if (left == page) return;
  for (const PageWatch& watch : watches_)
    if (watch.page == left && watch.hidden) watch.hidden();
  for (const PageWatch& watch : watches_)
    if (watch.page == page && watch.shown) watch.shown();
  // The progress display follows the page where the plot's configuration
  // says so; the plot redraws a stale picture when its page is selected.
  if (plot_ != nullptr) plot_->PageControlChange(page == graphPage_);
}

void WindowFrame::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  ui::Guarded(window(), [this] { Layout(); });
}

void WindowFrame::Layout() {
  const int w = width();
  const int h = height();
  // The pages fill the area above the bottom panel.
  pageControl_->setGeometry(2, 2, w - 4, h - kPanelHeight - 2);
  pnlBottom->setGeometry(0, h - kPanelHeight, w, kPanelHeight);
  // 1. The trajectory page's own layout.
  if (plot_ != nullptr) plot_->ArrangeGraph();
  // 2. The buttons from the right.
  btnCalc->move(w - btnCalc->width() - kCalcRightMargin, kButtonTop);
  int leftmost = btnCalc->x();
  if (plot_ != nullptr) {
    QToolButton* draw = plot_->DrawButton();
    QToolButton* zoom = plot_->ZoomButton();
    draw->move(btnCalc->x() - draw->width() - kButtonGap, kButtonTop);
    zoom->move(draw->x() - zoom->width() - kButtonGap, kButtonTop);
    leftmost = zoom->x();
  }
  progress_->setGeometry(0, 0, std::max(0, leftmost - kButtonGap), kPanelHeight);
  if (plot_ == nullptr) return;
  // 3. Where the buttons show on a window of this width.
  plot_->UpdatePlotButtons();
  // 4. The picture no longer fits; redrawn where it shows, as typed, once
  // the resize is over.
  if (pageControl_->currentWidget() == graphPage_) {
    plot_->RedrawAfterResize();
  } else {
    plot_->SetPlotStale(true);
  }
}

void WindowFrame::HandleWindowEvents(WindowHandlers handlers) {
  handlers_ = std::move(handlers);
  window()->installEventFilter(this);
}

bool WindowFrame::eventFilter(QObject* watched, QEvent* event) {
  if (watched != window()) return false;
  if (event->type() == QEvent::Show && !shown_ && !event->spontaneous()) {
    shown_ = true;
    if (handlers_.formShow) ui::Guarded(window(), handlers_.formShow);
  } else if (event->type() == QEvent::Close) {
    bool allowed = false;
    ui::Guarded(window(),
                [&] { allowed = CloseQuery(handlers_.running && handlers_.running(), handlers_.writeSettings); });
    if (!allowed) {
      event->ignore();
      return true;
    }
    ui::Guarded(window(), [&] {
      WindowClosing();
      if (handlers_.formClose) handlers_.formClose();
    });
  }
  return false;
}

bool WindowFrame::CloseQuery(bool running, const std::function<void()>& writeSettings) {
  // 1. During a drawing only the question; 2. during a run, silence.
  const bool allowed = (plot_ == nullptr || plot_->FormCloseQuery()) && !running;
  // 3. A store that cannot be written is reported, and the window closes
  // all the same when it may.
  if (writeSettings) ui::Guarded(window(), writeSettings);
  return allowed;
}

void WindowFrame::WindowClosing() {
  if (plot_ != nullptr) plot_->WindowClosing();
}

bool WindowFrame::Busy() const {
  return (handlers_.running && handlers_.running()) || (plot_ != nullptr && plot_->Drawing());
}

void WindowFrame::StopActivity() {
  if (handlers_.running && handlers_.running() && handlers_.stopRun) handlers_.stopRun();
  if (plot_ != nullptr) plot_->StopDrawing();
}

void WindowFrame::FinishRun(const RunEnd& end) {
  QWidget* owner = window();
  // 1. The log from its end; a hidden page has not followed the window's
  // size, so its log is scrolled when the page is shown.
  ui::Guarded(owner, [&] {
    const bool logShown = pageControl_->currentWidget() == resultPage_;
    if (!logShown) scrollLogWhenShown_ = true;
    if (end.log != nullptr) end.log->CloseBatch(logShown);
  });
  // 2. What failed after the search, once its time is written.
  for (const QString& report : end.reports) ui::Guarded(owner, [&] { ui::ShowErrorReport(owner, report); });
  // 3. The result, unless the user has gone to another page meanwhile.
  ui::Guarded(owner, [&] {
    if (pageControl_->currentWidget() == InputPage() && resultPage_ != nullptr)
      pageControl_->setCurrentWidget(resultPage_);
  });
  // 4. The window's own steps.
  if (end.ownSteps) ui::Guarded(owner, end.ownSteps);
  // 5. The trajectory of this run.
  if (plot_ != nullptr) {
    ui::Guarded(owner, [&] {
      if (end.drawable) plot_->DrawButton()->setEnabled(true);
      plot_->SetPlotStale(true);
      if (pageControl_->currentWidget() != graphPage_) return;
      plot_->DrawButton()->show();
      plot_->ZoomButton()->show();
      plot_->DrawGraph(end.autoScale);
    });
  }
  // 6. The save offer.
  if (end.autoSave && end.saveResult) ui::Guarded(owner, end.saveResult);
}

}  // namespace veltrane::frame
