// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/store/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <random>
#include <system_error>

namespace veltrane::store {
namespace {

// Closes on scope exit unless released.
class Fd {
 public:
  explicit Fd(int fd) : fd_(fd) {}
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  ~Fd() {
    if (fd_ >= 0) ::close(fd_);
  }
  int get() const { return fd_; }
  // Closes now, reporting the error a delayed write may surface only here.
  int Close() {
    const int result = ::close(fd_);
    fd_ = -1;
    return result == 0 ? 0 : errno;
  }

 private:
  int fd_;
};

// The kernel's own bound on the links of one path.
constexpr int kMaxSymbolicLinks = 40;

// The path a write must replace: a symbolic link is followed, link by link,
// to the file it names, which need not exist yet (a dangling link gets its
// target created, as a shell's redirection does); the link itself stays.
std::filesystem::path ResolvedTarget(const std::filesystem::path& path) {
  std::filesystem::path target = path;
  for (int links = 0;; ++links) {
    std::error_code error;
    if (!std::filesystem::is_symlink(target, error)) return target;
    if (links == kMaxSymbolicLinks) throw EFileWriteError(path, FileFault::System(FileStep::kCreate, ELOOP));
    const std::filesystem::path next = std::filesystem::read_symlink(target, error);
    if (error) throw EFileWriteError(path, FileFault::System(FileStep::kCreate, error.value()));
    target = next.is_absolute() ? next : target.parent_path() / next;
  }
}

// The temporary's name: short and of a fixed length whatever the target's,
// so that it fits wherever the target's name does. ".veltrane-" and ten
// random letters and digits (36^10 names); created exclusively, with a new
// name on a collision.
constexpr std::string_view kTemporaryPrefix = ".veltrane-";
constexpr std::string_view kTemporarySuffix = ".tmp";
constexpr int kTemporaryRandomChars = 10;
constexpr int kTemporaryAttempts = 100;

std::string TemporaryName() {
  static constexpr std::string_view kAlphabet = "abcdefghijklmnopqrstuvwxyz0123456789";
  thread_local std::mt19937_64 random{std::random_device{}()};
  std::string name(kTemporaryPrefix);
  for (int i = 0; i < kTemporaryRandomChars; ++i) name += kAlphabet[random() % kAlphabet.size()];
  name += kTemporarySuffix;
  return name;
}

// A new file in `folder`, open for writing; fd < 0 and the reason in
// `error` when none could be made.
struct Temporary {
  std::filesystem::path path;
  int fd = -1;
  int error = 0;
};

Temporary CreateTemporary(const std::filesystem::path& folder) {
  Temporary temporary;
  for (int attempt = 0; attempt < kTemporaryAttempts; ++attempt) {
    temporary.path = folder / TemporaryName();
    temporary.fd = ::open(temporary.path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (temporary.fd >= 0) return temporary;
    temporary.error = errno;
    if (temporary.error != EEXIST && temporary.error != EINTR) break;
  }
  return temporary;
}

int WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return 0;
}

// The content on the disk, or the reason it is not.
int WriteAndFlush(int fd, std::string_view bytes) {
  if (const int error = WriteAll(fd, bytes)) return error;
  return ::fsync(fd) == 0 ? 0 : errno;
}

const char* Verb(FileStep step) {
  switch (step) {
    case FileStep::kRead:
      return "read";
    case FileStep::kCreate:
      return "create";
    case FileStep::kWrite:
      return "write";
    case FileStep::kReplace:
      return "replace";
  }
  return "write";
}

FileRead Failed(const FileFault& fault) {
  FileRead result;
  result.status = FileRead::Status::kFailed;
  result.reason = fault;
  return result;
}

}  // namespace

std::string FileFault::Text() const {
  switch (own) {
    case Own::kNotRegularFile:
      return "Not a regular file";
    case Own::kAboveReadLimit:
      return "File of " + std::to_string(fileBytes) + " bytes is larger than the limit of " +
             std::to_string(kMaxFileBytes) + " bytes";
    case Own::kNone:
      break;
  }
  return std::generic_category().message(error);
}

EFileWriteError::EFileWriteError(const std::filesystem::path& path, const FileFault& fault)
    : EAppError(std::string("Cannot ") + Verb(fault.step) + " file \"" + path.string() + "\". " + fault.Text()),
      path_(path),
      fault_(fault) {}

FileRead ReadWholeFile(const std::filesystem::path& path) {
  // Non-blocking, so that a named pipe picked by mistake cannot hang us.
  Fd fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  if (fd.get() < 0) {
    FileRead result = Failed(FileFault::System(FileStep::kRead, errno));
    if (result.reason.error == ENOENT) result.status = FileRead::Status::kMissing;
    return result;
  }
  struct stat info {};
  if (::fstat(fd.get(), &info) != 0) return Failed(FileFault::System(FileStep::kRead, errno));
  if (!S_ISREG(info.st_mode)) return Failed(FileFault::NotRegularFile(FileStep::kRead));
  if (static_cast<unsigned long long>(info.st_size) > kMaxFileBytes)
    return Failed(FileFault::AboveReadLimit(static_cast<std::uintmax_t>(info.st_size)));
  std::string bytes;
  char chunk[65536];
  for (;;) {
    const ssize_t got = ::read(fd.get(), chunk, sizeof chunk);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return Failed(FileFault::System(FileStep::kRead, errno));
    if (got == 0) break;
    bytes.append(chunk, static_cast<std::size_t>(got));
    if (bytes.size() > kMaxFileBytes) return Failed(FileFault::AboveReadLimit(bytes.size()));  // grew while we read
  }
  FileRead result;
  result.status = FileRead::Status::kRead;
  result.bytes = std::move(bytes);
  return result;
}

void ReplaceFile(const std::filesystem::path& path, std::string_view bytes) {
  const std::filesystem::path target = ResolvedTarget(path);
  struct stat old {};
  const bool exists = ::stat(target.c_str(), &old) == 0;
  if (exists && !S_ISREG(old.st_mode)) throw EFileWriteError(path, FileFault::NotRegularFile(FileStep::kCreate));

  const Temporary temporary = CreateTemporary(target.parent_path());
  if (temporary.fd < 0) throw EFileWriteError(path, FileFault::System(FileStep::kCreate, temporary.error));
  Fd file(temporary.fd);
  auto fail = [&](FileStep step, int error) {
    ::unlink(temporary.path.c_str());
    throw EFileWriteError(path, FileFault::System(step, error));
  };
  // 1. The bytes, flushed.
  if (const int error = WriteAndFlush(file.get(), bytes)) fail(FileStep::kWrite, error);
  // 2. Ownership is kept when we may (we run as its owner or as root).
  if (exists) {
    if (::fchmod(file.get(), old.st_mode & 07777) != 0) fail(FileStep::kWrite, errno);
    if (old.st_uid != ::geteuid() || old.st_gid != ::getegid()) {
      [[maybe_unused]] const int ignored = ::fchown(file.get(), old.st_uid, old.st_gid);
    }
  }
  if (const int error = file.Close()) fail(FileStep::kWrite, error);
  // 3. A file that was not there gets its name only here.
  if (::rename(temporary.path.c_str(), target.c_str()) != 0)
    fail(exists ? FileStep::kReplace : FileStep::kCreate, errno);
  // 4. Best effort: the content is already safe in the temporary's blocks.
  const std::filesystem::path folder = target.parent_path().empty() ? "." : target.parent_path();
  Fd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir.get() >= 0) ::fsync(dir.get());
}

std::optional<FileFault> FindWriteFault(const std::filesystem::path& path, std::size_t bytes) {
  struct stat info {};
  if (::stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) return FileFault::NotRegularFile(FileStep::kCreate);
  const std::filesystem::path folder = path.parent_path();
  Temporary temporary = CreateTemporary(folder);
  if (temporary.fd < 0 && temporary.error == ENOENT && !folder.empty()) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) return FileFault::System(FileStep::kCreate, error.value());
    temporary = CreateTemporary(folder);
  }
  if (temporary.fd < 0) return FileFault::System(FileStep::kCreate, temporary.error);
  Fd file(temporary.fd);
  const int error = WriteAndFlush(file.get(), std::string(bytes, '\n'));
  ::unlink(temporary.path.c_str());
  if (error != 0) return FileFault::System(FileStep::kWrite, error);
  return std::nullopt;
}

}  // namespace veltrane::store
