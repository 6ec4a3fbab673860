// SPDX-License-Identifier: GPL-3.0-or-later
// One QApplication for the whole test binary.
#include <QApplication>

#include "support/qt_test_environment.h"

namespace {
::testing::Environment* const environment =
    ::testing::AddGlobalTestEnvironment(new veltrane::test::QtApplicationEnvironment<QApplication>("qt_tests"));
}  // namespace
