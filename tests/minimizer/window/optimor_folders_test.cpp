// SPDX-License-Identifier: GPL-3.0-or-later
// Where Optimor's file dialogs open: the suite both windows share.
#include "support/dialog_folders_tests.h"
#include "window_fixture.h"

namespace veltrane::testing {
namespace {

struct Optimor {
  using Test = WindowTest;
  static void Run(minimizer::TfrmOptimor& window) { window.btnCalcClick(); }
};

}  // namespace

INSTANTIATE_TYPED_TEST_SUITE_P(Optimor, DialogFoldersTest, Optimor);

}  // namespace veltrane::testing
