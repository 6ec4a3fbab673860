// SPDX-License-Identifier: GPL-3.0-or-later
// Where Tunivar's file dialogs open: the suite both windows share.
#include "shell/core/rng.h"
#include "support/dialog_folders_tests.h"
#include "tunivar_fixture.h"

namespace veltrane::testing {
namespace {

struct Tunivar {
  using Test = TunivarWindowTest;
  static void Run(looptuner::TfrmOptimor& window) {
    Random::SetState(7);
    window.btnCalcClick();
  }
};

}  // namespace

INSTANTIATE_TYPED_TEST_SUITE_P(Tunivar, DialogFoldersTest, Tunivar);

}  // namespace veltrane::testing
