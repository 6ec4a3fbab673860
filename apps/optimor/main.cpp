// SPDX-License-Identifier: GPL-3.0-or-later
// Optimor: the command line, the application object, the main window and
// the event loop.
#include "minimizer/window/optimor_kit.h"
#include "minimizer/window/optimor_window.h"
#include "shell/frame/window_program.h"

int main(int argc, char** argv) {
  using namespace veltrane;
  return frame::RunWindowProgram<minimizer::TfrmOptimor>(argc, argv, minimizer::OptimorKit().identity);
}
