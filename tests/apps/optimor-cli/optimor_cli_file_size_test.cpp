// SPDX-License-Identifier: GPL-3.0-or-later
// optimor-cli with its output going to a file under `ulimit -f`.
#include <gtest/gtest.h>

#include "support/file_size_limit.h"

namespace {

TEST(OptimorCliFileSize, OutputPastTheLimitDoesNotKillTheProgram) {
  // The log of a search that never converges.
  veltrane::test::ExpectOutputStopsAtTheLimit(
      {OPTIMOR_CLI, "run", "--formula", "x1+x2", "--method", "simplex", "--max-iterations", "5000"});
}

}  // namespace
