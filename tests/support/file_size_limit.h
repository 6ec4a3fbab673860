// SPDX-License-Identifier: GPL-3.0-or-later
// A child process started as under `ulimit -f`: its files may grow to a
// given size, and SIGXFSZ is at its default action, which kills. (A test
// runner may have left the signal ignored, and an ignored signal stays
// ignored across exec, which would hide the fault.)
#pragma once

#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace veltrane::test {

// Runs `child` in a forked process; its result is the process's exit code.
// Returns the wait status.
inline int RunUnderFileSizeLimit(rlim_t bytes, const std::function<int()>& child) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::signal(SIGXFSZ, SIG_DFL);
    rlimit limit{};
    ::getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &limit);
    ::_exit(child());
  }
  int status = 0;
  if (pid > 0) ::waitpid(pid, &status, 0);
  return status;
}

// Runs the program argv[0] with its standard output going to `outputFd`
// under the limit; returns the wait status.
inline int RunProgramUnderFileSizeLimit(rlim_t bytes, const std::vector<std::string>& argv, int outputFd) {
  return RunUnderFileSizeLimit(bytes, [&argv, outputFd] {
    std::vector<char*> args;
    for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    if (::dup2(outputFd, STDOUT_FILENO) < 0) return 100;
    ::execv(args[0], args.data());
    return 101;
  });
}

// A wait status told apart for a test's message.
inline bool KilledByFileSizeSignal(int status) { return WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ; }

// A program whose output is far larger than a 1000-byte limit: the output
// stops there and the program ends normally instead of being killed.
inline void ExpectOutputStopsAtTheLimit(const std::vector<std::string>& argv) {
  std::string path = (std::filesystem::temp_directory_path() / "veltrane-output-XXXXXX").string();
  const int fd = ::mkstemp(path.data());
  ASSERT_GE(fd, 0);
  const int status = RunProgramUnderFileSizeLimit(1000, argv, fd);
  EXPECT_FALSE(KilledByFileSizeSignal(status)) << "killed by SIGXFSZ";
  EXPECT_TRUE(WIFEXITED(status)) << "wait status " << status;
  EXPECT_EQ(std::filesystem::file_size(path), 1000u);
  ::close(fd);
  ::unlink(path.c_str());
}

}  // namespace veltrane::test
