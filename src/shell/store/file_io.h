// SPDX-License-Identifier: GPL-3.0-or-later
// Whole-file reading and all-or-nothing replacement, the only way the
// stores touch the disk.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "shell/core/errors.h"

namespace veltrane::store {

// What a file operation was doing when it failed.
enum class FileStep {
  kRead,     // reading a file (for a save: the file it must not lose)
  kCreate,   // making the new file, or giving it its name when there was none
  kWrite,    // writing its content and flushing it to the disk
  kReplace,  // putting it in the place of the file that was there
};

// Files larger than this are not data files; reading one is refused rather
// than taking the memory.
inline constexpr std::size_t kMaxFileBytes = 64u << 20;

// Why a file could not be read or written, as data: the step, and the
// system's error number or one of the stores' own reasons. Text() is the
// reason in English, as the command-line tools print it; a window says the
// same in its own language from these fields.
struct FileFault {
  enum class Own {
    kNone,            // `error` says why
    kNotRegularFile,  // a folder, a device or a pipe where a file was expected
    kAboveReadLimit,  // a file of `fileBytes` bytes, above kMaxFileBytes
  };
  FileStep step = FileStep::kRead;
  int error = 0;  // errno, for Own::kNone
  Own own = Own::kNone;
  std::uintmax_t fileBytes = 0;

  static FileFault System(FileStep step, int error) { return {step, error, Own::kNone, 0}; }
  static FileFault NotRegularFile(FileStep step) { return {step, 0, Own::kNotRegularFile, 0}; }
  static FileFault AboveReadLimit(std::uintmax_t fileBytes) {
    return {FileStep::kRead, 0, Own::kAboveReadLimit, fileBytes};
  }

  // "No space left on device", "Not a regular file", "File of 70000000
  // bytes is larger than the limit of 67108864 bytes".
  std::string Text() const;
  bool operator==(const FileFault&) const = default;
};

// A file could not be written; the file that was there is unchanged.
// what(): Cannot create file "<path>". <reason>  (or write, replace, read:
// the step that failed)
class EFileWriteError : public EAppError {
 public:
  EFileWriteError(const std::filesystem::path& path, const FileFault& fault);
  const std::filesystem::path& Path() const { return path_; }
  const FileFault& Fault() const { return fault_; }
  std::string Reason() const { return fault_.Text(); }

 private:
  std::filesystem::path path_;
  FileFault fault_;
};

struct FileRead {
  enum class Status { kRead, kMissing, kFailed };
  Status status = Status::kMissing;
  std::string bytes;  // the content when kRead
  FileFault reason;   // why, when kMissing or kFailed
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
// The temporary's name is short and of a fixed length, so any name the
// file system takes for the file can be saved. A symbolic link is followed
// and its target replaced, or created when the link dangles; the link
// stays. A target that is not a regular file (a folder, a device) is
// refused. Any failure removes the temporary file and raises
// EFileWriteError.
void ReplaceFile(const std::filesystem::path& path, std::string_view bytes);

// Why writing `bytes` bytes to the file at `path` fails now, found by
// doing what a write does short of replacing anything: the folder made if
// missing, a temporary file beside the file, its content written and
// flushed. Nothing when all of that works. Leaves no file behind. For a
// writer that does not tell its own reason (the settings store).
std::optional<FileFault> FindWriteFault(const std::filesystem::path& path, std::size_t bytes);

}  // namespace veltrane::store
