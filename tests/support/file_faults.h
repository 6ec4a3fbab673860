// SPDX-License-Identifier: GPL-3.0-or-later
// Every kind of failure a window's table of file errors speaks of, each as
// the stores report it: made for real where a test can make it (tests run
// as root, whom permission bits do not stop, so a refused access is real
// only for another user), stood in for where it cannot (a full disk, a
// quota, a read-only file system, an input-output error).
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <functional>

#include "shell/store/file_io.h"
#include "shell/store/ini_file.h"
#include "shell/store/store_fixture.h"

namespace veltrane::testing {

struct FileFaults {
  store::FileFault missingFolder, fileForFolder, nameTooLong, folderForFile, linkLoop, sizeLimit, noAccess;
  store::FileFault readLimit, missingFile;  // reading
  store::FileFault noSpace, quota, readOnly, inputOutput;
};

// The fault `save` raised; a test failure when it raised none.
inline store::FileFault FaultOf(const std::function<void()>& save) {
  try {
    save();
  } catch (const store::EFileWriteError& error) {
    return error.Fault();
  }
  ADD_FAILURE() << "the save succeeded";
  return {};
}

// The faults, the real ones made in `folder` (left as they were made).
inline FileFaults MakeFileFaults(const std::filesystem::path& folder) {
  using store::FileFault;
  using store::FileStep;
  auto save = [](const std::filesystem::path& path) { return FaultOf([&] { store::ReplaceFile(path, "content"); }); };
  store::testing::WriteBytes(folder / "plain", "a file");
  std::filesystem::create_directory(folder / "folder");
  std::filesystem::create_symlink("loop", folder / "loop");
  store::testing::WriteBytes(folder / "huge", "");
  std::filesystem::resize_file(folder / "huge", store::kMaxFileBytes + 1);
  FileFaults faults;
  faults.missingFolder = save(folder / "missing" / "f");
  faults.fileForFolder = save(folder / "plain" / "f");
  faults.nameTooLong = save(folder / std::string(256, 'n'));
  faults.folderForFile = save(folder / "folder");
  faults.linkLoop = save(folder / "loop");
  {
    const store::testing::FileSizeLimit limit(3);
    faults.sizeLimit = save(folder / "limited");
  }
  if (::geteuid() != 0) {
    std::filesystem::create_directory(folder / "locked");
    std::filesystem::permissions(folder / "locked",
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    faults.noAccess = save(folder / "locked" / "f");
  } else {
    faults.noAccess = FileFault::System(FileStep::kCreate, EACCES);
  }
  faults.readLimit = FaultOf([&] { store::TdIniFile(folder / "huge").WriteInteger("s", "k", 1); });
  faults.missingFile = store::ReadWholeFile(folder / "gone").reason;
  faults.noSpace = FileFault::System(FileStep::kWrite, ENOSPC);
  faults.quota = FileFault::System(FileStep::kWrite, EDQUOT);
  faults.readOnly = FileFault::System(FileStep::kCreate, EROFS);
  faults.inputOutput = FileFault::System(FileStep::kWrite, EIO);
  return faults;
}

}  // namespace veltrane::testing
