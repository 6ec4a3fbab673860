// SPDX-License-Identifier: GPL-3.0-or-later
// Tunivar: the command line, the application object, the main window and
// the event loop.
#include "looptuner/window/tunivar_kit.h"
#include "looptuner/window/tunivar_window.h"
#include "shell/frame/window_program.h"

int main(int argc, char** argv) {
  using namespace veltrane;
  return frame::RunWindowProgram<looptuner::TfrmOptimor>(argc, argv, looptuner::TunivarKit().identity);
}
