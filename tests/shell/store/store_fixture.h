// SPDX-License-Identifier: GPL-3.0-or-later
// Shared by the store tests (and the windows' tests of their files): a
// private temporary folder per test, whole-file bytes, the two section names
// in Windows-1251 as a Windows machine writes them (spelt out byte by byte,
// independent of our codec), a settings file that cannot be parsed, a
// file-size limit, and a count of the times a file is written whole.
#pragma once

#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/inotify.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "shell/store/file_io.h"

namespace veltrane::store {

// A fault in a test's message: its step and its English reason.
inline void PrintTo(const FileFault& fault, std::ostream* out) {
  static constexpr const char* kSteps[] = {"read", "create", "write", "replace"};
  *out << kSteps[static_cast<int>(fault.step)] << ": " << fault.Text();
}

}  // namespace veltrane::store

namespace veltrane::store::testing {

// "Исходные данные", "ИСХОДНЫЕ ДАННЫЕ", "Вхідні дані", "ВХІДНІ ДАНІ".
inline const std::string kOptimorSection1251 = "\xC8\xF1\xF5\xEE\xE4\xED\xFB\xE5 \xE4\xE0\xED\xED\xFB\xE5";
inline const std::string kOptimorSectionUpper1251 = "\xC8\xD1\xD5\xCE\xC4\xCD\xDB\xC5 \xC4\xC0\xCD\xCD\xDB\xC5";
inline const std::string kTunivarSection1251 = "\xC2\xF5\xB3\xE4\xED\xB3 \xE4\xE0\xED\xB3";
inline const std::string kTunivarSectionUpper1251 = "\xC2\xD5\xB2\xC4\xCD\xB2 \xC4\xC0\xCD\xB2";

// A folder of its own under the system's temporary folder, removed after
// the test, so test binaries may run in parallel.
class TempDirTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "veltrane-store-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override {
    std::error_code ignored;
    std::filesystem::permissions(dir_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(dir_, ignored);
  }
  std::filesystem::path Path(const std::string& name) const { return dir_ / name; }
  // Names of the folder's entries, to see that no temporary file is left.
  std::vector<std::string> Entries() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir_))
      names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  std::filesystem::path dir_;
};

inline void WriteBytes(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  ASSERT_TRUE(out.good()) << path;
}

inline std::string ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A settings file that QSettings cannot parse: `readable` lines, then 3 000
// random bytes (the same every time), then a section name left unfinished.
inline std::string BrokenSettings(std::string_view readable) {
  std::mt19937 random(3000);
  std::string bytes(readable);
  for (int i = 0; i < 3000; ++i) bytes += static_cast<char>(random() % 256);
  return bytes + "\n[Acc\nuracy=3\n";
}

// The file-size limit stops root as well: writes beyond it fail with EFBIG,
// as they would on a full disk. The limit and the signal it raises are put
// back when the test ends.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &saved_);
    previous_ = signal(SIGXFSZ, SIG_IGN);
    rlimit limit = saved_;
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &saved_);
    signal(SIGXFSZ, previous_);
  }

 private:
  rlimit saved_{};
  sighandler_t previous_;
};

// The times a file is put in place whole, as an atomic write does (linked
// in under its name, or renamed over the old one), from the making of this
// object on; writes in place and other files of the folder do not count.
class FileReplaces {
 public:
  explicit FileReplaces(const std::filesystem::path& file)
      : name_(file.filename().string()), fd_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
    EXPECT_GE(fd_, 0);
    EXPECT_GE(inotify_add_watch(fd_, file.parent_path().c_str(), IN_CREATE | IN_MOVED_TO), 0) << file;
  }
  ~FileReplaces() { close(fd_); }
  FileReplaces(const FileReplaces&) = delete;
  FileReplaces& operator=(const FileReplaces&) = delete;

  int Count() {
    alignas(inotify_event) std::array<char, 64 * 1024> buffer;
    for (ssize_t got; (got = read(fd_, buffer.data(), buffer.size())) > 0;) {
      for (ssize_t at = 0; at < got;) {
        const auto* event = reinterpret_cast<const inotify_event*>(buffer.data() + at);
        if (event->len > 0 && std::strcmp(event->name, name_.c_str()) == 0) ++count_;
        at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
      }
    }
    return count_;
  }

 private:
  std::string name_;
  int fd_;
  int count_ = 0;
};

}  // namespace veltrane::store::testing
