// optimor-cli with its output going to a file under `ulimit -f`.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>

#include "support/file_size_limit.h"

namespace {

// The log of a search that never converges is far larger than the limit:
// the output stops there and the program ends normally.
TEST(OptimorCliFileSize, OutputPastTheLimitDoesNotKillTheProgram) {
  char path[] = "/tmp/optimor-cli-file-size-XXXXXX";
  const int fd = ::mkstemp(path);
  ASSERT_GE(fd, 0);
  const int status = veltrane::test::RunProgramUnderFileSizeLimit(
      1000, {OPTIMOR_CLI, "run", "--formula", "x1+x2", "--method", "simplex", "--max-iterations", "5000"}, fd);
  EXPECT_FALSE(veltrane::test::KilledByFileSizeSignal(status)) << "killed by SIGXFSZ";
  EXPECT_TRUE(WIFEXITED(status)) << "wait status " << status;
  EXPECT_EQ(std::filesystem::file_size(path), 1000u);
  ::close(fd);
  ::unlink(path);
}

}  // namespace
