// tunivar-cli with its output going to a file under `ulimit -f`.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>

#include "support/file_size_limit.h"

namespace {

// The log of the default simplex run (about 110 KB) is far larger than the
// limit: the output stops there and the program ends normally.
TEST(TunivarCliFileSize, OutputPastTheLimitDoesNotKillTheProgram) {
  char path[] = "/tmp/tunivar-cli-file-size-XXXXXX";
  const int fd = ::mkstemp(path);
  ASSERT_GE(fd, 0);
  const int status =
      veltrane::test::RunProgramUnderFileSizeLimit(1000, {TUNIVAR_CLI, "run", "--method", "simplex"}, fd);
  EXPECT_FALSE(veltrane::test::KilledByFileSizeSignal(status)) << "killed by SIGXFSZ";
  EXPECT_TRUE(WIFEXITED(status)) << "wait status " << status;
  EXPECT_EQ(std::filesystem::file_size(path), 1000u);
  ::close(fd);
  ::unlink(path);
}

}  // namespace
