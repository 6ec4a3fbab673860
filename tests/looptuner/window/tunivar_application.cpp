// SPDX-License-Identifier: GPL-3.0-or-later
// One guarded QApplication for the whole test binary, named as the program
// is: the standard error report's caption is "Tunivar".
#include "shell/frame/guarded_application.h"
#include "support/qt_test_environment.h"

namespace {
::testing::Environment* const environment = ::testing::AddGlobalTestEnvironment(
    new veltrane::test::QtApplicationEnvironment<veltrane::frame::GuardedApplication>("tunivar_window_tests",
                                                                                      QStringLiteral("Tunivar")));
}  // namespace
