// One guarded QApplication for the whole test binary, as the programs run.
#include "shell/info/guarded_application.h"
#include "support/qt_test_environment.h"

namespace {
::testing::Environment* const environment = ::testing::AddGlobalTestEnvironment(
    new veltrane::test::QtApplicationEnvironment<veltrane::info::GuardedApplication>("window_tests",
                                                                                     QStringLiteral("Optimor")));
}  // namespace
