// SPDX-License-Identifier: GPL-3.0-or-later
// One application object for a whole test binary, alive while its tests run.
#pragma once

#include <gtest/gtest.h>

#include <QStandardPaths>
#include <QString>
#include <memory>

namespace veltrane::test {

template <typename Application>
class QtApplicationEnvironment : public ::testing::Environment {
 public:
  // `binary` is argv[0]; `applicationName`, when given, is what message box
  // captions and settings locations read, as in the programs.
  explicit QtApplicationEnvironment(const char* binary, QString applicationName = {})
      : binary_(binary), applicationName_(std::move(applicationName)) {}

  void SetUp() override {
    // Whatever a test opens by mistake, Qt's settings and standard places
    // then lie under ~/.qttest, never in the user's configuration.
    QStandardPaths::setTestModeEnabled(true);
    static int argc = 1;
    static char* argv[] = {const_cast<char*>(binary_), nullptr};
    application_ = std::make_unique<Application>(argc, argv);
    if (!applicationName_.isEmpty()) application_->setApplicationName(applicationName_);
  }
  void TearDown() override { application_.reset(); }

 private:
  const char* binary_;
  QString applicationName_;
  std::unique_ptr<Application> application_;
};

}  // namespace veltrane::test
