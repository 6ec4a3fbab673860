// Whole-file reading and all-or-nothing replacement, the only way the
// stores touch the disk.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "shell/core/errors.h"

namespace veltrane::store {

// A file could not be written; the file that was there is unchanged.
// what(): Cannot create file "<path>". <reason>
class EFileWriteError : public EAppError {
 public:
  EFileWriteError(const std::filesystem::path& path, const std::string& reason);
  const std::filesystem::path& Path() const { return path_; }
  const std::string& Reason() const { return reason_; }

 private:
  std::filesystem::path path_;
  std::string reason_;
};

// Files larger than this are not data files; reading one is refused rather
// than taking the memory.
inline constexpr std::size_t kMaxFileBytes = 64u << 20;

struct FileRead {
  enum class Status { kRead, kMissing, kFailed };
  Status status = Status::kMissing;
  std::string bytes;   // the content when kRead
  std::string reason;  // why, when kFailed
};

// The whole content of a regular file. A path that does not exist is
// kMissing; a folder, a device, a file that cannot be opened or read, or
// one above kMaxFileBytes is kFailed.
FileRead ReadWholeFile(const std::filesystem::path& path);

// Replaces the file's content with `bytes`, all or nothing:
//   1. write a temporary file in the same folder and flush it to the disk;
//   2. give it the old file's permissions (a new file: 0666 less umask);
//   3. rename it over the file, so a reader sees the old or the new content;
//   4. flush the folder, so the rename itself survives a crash.
// A symbolic link is followed and its target replaced, or created when the
// link dangles; the link stays. A target that is not a regular file (a
// folder, a device) is refused. Any failure removes the temporary file and
// raises EFileWriteError.
void ReplaceFile(const std::filesystem::path& path, std::string_view bytes);

}  // namespace veltrane::store
