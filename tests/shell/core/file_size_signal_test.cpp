// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/core/file_size_signal.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cerrno>
#include <string>

#include "support/file_size_limit.h"

namespace veltrane {
namespace {

// A write that crosses the limit is cut short; the next one, at the limit,
// raises SIGXFSZ, whose default action ends the process without a word.
// Ignored, the write fails with EFBIG and the process carries on.
TEST(FileSizeSignal, AWritePastTheLimitFailsInsteadOfEndingTheProcess) {
  char path[] = "/tmp/veltrane-file-size-XXXXXX";
  const int fd = ::mkstemp(path);
  ASSERT_GE(fd, 0);
  for (const bool ignored : {false, true}) {
    SCOPED_TRACE(ignored ? "ignored" : "default action");
    const int status = test::RunUnderFileSizeLimit(100, [fd, ignored] {
      if (ignored) IgnoreFileSizeSignal();
      const std::string bytes(1000, 'x');
      if (::ftruncate(fd, 0) != 0 || ::lseek(fd, 0, SEEK_SET) != 0) return 2;
      if (::write(fd, bytes.data(), bytes.size()) != 100) return 3;
      const bool refused = ::write(fd, bytes.data(), bytes.size()) == -1 && errno == EFBIG;
      return refused ? 0 : 4;
    });
    if (ignored) {
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "wait status " << status;
    } else {
      EXPECT_TRUE(test::KilledByFileSizeSignal(status)) << "wait status " << status;
    }
  }
  ::close(fd);
  ::unlink(path);
}

}  // namespace
}  // namespace veltrane
