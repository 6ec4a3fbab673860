// SPDX-License-Identifier: GPL-3.0-or-later
// tunivar-cli with its output going to a file under `ulimit -f`.
#include <gtest/gtest.h>

#include "support/file_size_limit.h"

namespace {

TEST(TunivarCliFileSize, OutputPastTheLimitDoesNotKillTheProgram) {
  // The log of the default simplex run, about 110 KB.
  veltrane::test::ExpectOutputStopsAtTheLimit({TUNIVAR_CLI, "run", "--method", "simplex"});
}

}  // namespace
