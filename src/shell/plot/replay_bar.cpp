// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/plot/replay_bar.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSlider>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <initializer_list>

namespace veltrane::plot {
namespace {

// Iterations a second of the speed's items; the first is the start.
constexpr int kSpeeds[] = {2, 10, 50, 250};
// The log line is 4 pixels lower than this, so the two rows take 22 + 18 = 40 of the 44 that
// BarHeight gives.
constexpr int kRowHeight = 22;

}  // namespace

// The slider alone holds the position and the range; buttons, timer and callers all go through it,
// so its valueChanged is the one place where a move is reported.
ReplayBar::ReplayBar(const ReplayBarTexts& texts, QWidget* parent) : QWidget(parent), texts_(texts) {
  setObjectName(QStringLiteral("pnlReplay"));
  auto makeButton = [this](const char* name, Qt::ArrowType arrow, const QString& caption, const QString& hint) {
    auto* button = new QToolButton(this);
    button->setObjectName(QString::fromLatin1(name));
    if (arrow != Qt::NoArrow) button->setArrowType(arrow);
    button->setText(caption);
    button->setToolTip(hint);
    button->setAutoRaise(true);
    button->setFixedHeight(kRowHeight);
    return button;
  };
  first_ = makeButton("sbReplayFirst", Qt::NoArrow, QStringLiteral("|◀"), texts_.first);
  back_ = makeButton("sbReplayBack", Qt::LeftArrow, {}, texts_.back);
  play_ = makeButton("sbReplayPlay", Qt::NoArrow, QStringLiteral("▶"), texts_.play);
  forward_ = makeButton("sbReplayForward", Qt::RightArrow, {}, texts_.forward);
  last_ = makeButton("sbReplayLast", Qt::NoArrow, QStringLiteral("▶|"), texts_.last);
  slider_ = new QSlider(Qt::Horizontal, this);
  slider_->setObjectName(QStringLiteral("tbReplay"));
  slider_->setToolTip(texts_.slider);
  slider_->setSingleStep(1);
  slider_->setFocusPolicy(Qt::StrongFocus);
  speed_ = new QComboBox(this);
  speed_->setObjectName(QStringLiteral("cbReplaySpeed"));
  speed_->setToolTip(texts_.speed);
  // The number is kept as the item's data too, so the timer's interval does not depend on the
  // wording.
  for (const int speed : kSpeeds) speed_->addItem(texts_.perSecond.arg(speed), speed);
  logLine_ = new QLabel(this);
  logLine_->setObjectName(QStringLiteral("lblReplayLine"));
  logLine_->setTextFormat(Qt::PlainText);  // the log's spaces kept
  logLine_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  logLine_->setFixedHeight(kRowHeight - 4);
  timer_ = new QTimer(this);

  auto* row = new QHBoxLayout;
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(2);
  for (QToolButton* button : {first_, back_, play_, forward_, last_}) row->addWidget(button);
  row->addWidget(slider_, 1);
  row->addWidget(speed_);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  column->addLayout(row);
  column->addWidget(logLine_);

  // Runs for a drag, a button or a play tick alike, but not when the value stays the same. `moved`
  // may be empty.
  connect(slider_, &QSlider::valueChanged, this, [this](int value) {
    if (moved) moved(value);
  });
  connect(first_, &QToolButton::clicked, this, [this] { SetPosition(0); });
  connect(last_, &QToolButton::clicked, this, [this] { SetPosition(Last()); });
  // No bounds check is needed: the slider clamps its value, so a step back from 0 stays at 0 and
  // reports nothing.
  connect(back_, &QToolButton::clicked, this, [this] { SetPosition(Position() - 1); });
  connect(forward_, &QToolButton::clicked, this, [this] { SetPosition(Position() + 1); });
  connect(play_, &QToolButton::clicked, this, [this] { PlayClick(); });
  connect(timer_, &QTimer::timeout, this, [this] { PlayTick(); });
  // 50 a second gives 20 ms and 250 gives 4 ms; a change while playing takes effect on the running
  // timer.
  connect(speed_, &QComboBox::currentIndexChanged, this,
          [this] { timer_->setInterval(1000 / speed_->currentData().toInt()); });
  // The first item was selected as the list was filled, before the connection above existed, so
  // the first interval, 500 ms, is set by hand.
  timer_->setInterval(1000 / kSpeeds[0]);
}

int ReplayBar::BarHeight() { return 2 * kRowHeight; }

void ReplayBar::Reset(int last) {
  timer_->stop();
  // The timer was stopped directly and not through PlayClick, so the button has to be put back
  // here.
  play_->setText(QStringLiteral("▶"));
  play_->setToolTip(texts_.play);
  // Keeps the new range and value from calling `moved`.
  const QSignalBlocker quiet(slider_);
  // A negative `last` gives the range 0 to 0. The position goes to the end, so the next play
  // starts over from 0.
  slider_->setRange(0, std::max(0, last));
  slider_->setValue(slider_->maximum());
  logLine_->clear();
}

int ReplayBar::Position() const { return slider_->value(); }
int ReplayBar::Last() const { return slider_->maximum(); }
void ReplayBar::SetPosition(int iteration) { slider_->setValue(iteration); }
void ReplayBar::SetLogLine(const QString& line) { logLine_->setText(line); }
bool ReplayBar::Playing() const { return timer_->isActive(); }

void ReplayBar::PlayClick() {
  // Toggles between playing and paused. The timer's state is the only record of which it is, so
  // the button's text and hint are set after the timer has been started or stopped.
  if (Playing()) {
    timer_->stop();
  } else {
    // Play from the start when at the end.
    if (Position() == Last()) SetPosition(0);
    timer_->start();
  }
  play_->setText(Playing() ? QStringLiteral("❚❚") : QStringLiteral("▶"));
  play_->setToolTip(Playing() ? texts_.pause : texts_.play);
}

void ReplayBar::PlayTick() {
  SetPosition(Position() + 1);
  // PlayClick stops the running timer here and restores the button. With Last() at 3, playing from
  // 0 shows 1, 2 and 3 and stops in the tick that reached 3. With Last() at 0 the first tick stops
  // it.
  if (Position() == Last()) PlayClick();
}

}  // namespace veltrane::plot
