// SPDX-License-Identifier: GPL-3.0-or-later
// One guarded QApplication for the whole test binary, as the programs run:
// an exception that a handler lets through is reported, not fatal.
#include "shell/frame/guarded_application.h"
#include "support/qt_test_environment.h"

namespace {
::testing::Environment* const environment = ::testing::AddGlobalTestEnvironment(
    new veltrane::test::QtApplicationEnvironment<veltrane::frame::GuardedApplication>("veltrane_tests",
                                                                                      QStringLiteral("Optimor")));
}  // namespace
