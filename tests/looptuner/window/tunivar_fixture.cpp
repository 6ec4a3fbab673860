// SPDX-License-Identifier: GPL-3.0-or-later
#include "tunivar_fixture.h"

#include "shell/core/rng.h"

namespace veltrane::testing {

// Drives the window's inputs by object name: Text and Type look for a combo box first and fall
// back to a line edit, so one call serves both kinds. Runs call btnCalcClick directly, after any
// seed is set.
QString TunivarWindowTest::Text(const char* name) const {
  if (auto* box = window->findChild<QComboBox*>(QString::fromLatin1(name))) return box->currentText();
  return Find<QLineEdit>(name)->text();
}

void TunivarWindowTest::Type(const char* name, const QString& text) {
  const QString objectName = QString::fromLatin1(name);
  if (auto* box = window->findChild<QComboBox*>(objectName)) {
    box->setFocus();
    box->setEditText(text);
    return;
  }
  auto* edit = Find<QLineEdit>(name);
  edit->setFocus();
  edit->setText(text);
}

void TunivarWindowTest::ChooseMethod(int item) { Find<QComboBox>("cbMethod")->setCurrentIndex(item); }

void TunivarWindowTest::ChooseAccuracy(int item) { Find<QComboBox>("cbAccuracy")->setCurrentIndex(item); }

void TunivarWindowTest::Run(std::uint32_t seed) {
  Random::SetState(seed);
  window->btnCalcClick();
}

void LongRunTest::DuringTheRun(std::function<void()> action) {
  // Queued before the run starts, because btnCalcClick below returns only once the run has ended.
  QTimer::singleShot(0, window.get(), [this, action = std::move(action)] {
    QTimer::singleShot(0, window.get(), [this, action] {
      action();
      // A run that has ended by itself gets no click, since the same button would start another.
      if (window->Running()) Find<QPushButton>("btnCalc")->click();
    });
  });
  window->btnCalcClick();
}

}  // namespace veltrane::testing
