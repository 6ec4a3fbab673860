#include "shell/store/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <random>
#include <system_error>

namespace veltrane::store {
namespace {

std::string ErrnoText(int error) { return std::generic_category().message(error); }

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
    if (links == kMaxSymbolicLinks) throw EFileWriteError(path, ErrnoText(ELOOP));
    const std::filesystem::path next = std::filesystem::read_symlink(target, error);
    if (error) throw EFileWriteError(path, ErrnoText(error.value()));
    target = next.is_absolute() ? next : target.parent_path() / next;
  }
}

// A name in `folder` that no other writer picks: ".<name>.<pid>-<n>-<random>".
std::filesystem::path TemporaryName(const std::filesystem::path& target) {
  static std::atomic<unsigned> counter{0};
  thread_local std::mt19937 random{std::random_device{}()};
  const std::string name = "." + target.filename().string() + "." + std::to_string(::getpid()) + "-" +
                           std::to_string(counter++) + "-" + std::to_string(random() % 1000000u) + ".tmp";
  return target.parent_path() / name;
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

}  // namespace

EFileWriteError::EFileWriteError(const std::filesystem::path& path, const std::string& reason)
    : EAppError("Cannot create file \"" + path.string() + "\". " + reason), path_(path), reason_(reason) {}

FileRead ReadWholeFile(const std::filesystem::path& path) {
  FileRead result;
  // Non-blocking, so that a named pipe picked by mistake cannot hang us.
  Fd fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  if (fd.get() < 0) {
    const int error = errno;
    result.status = error == ENOENT ? FileRead::Status::kMissing : FileRead::Status::kFailed;
    result.reason = ErrnoText(error);
    return result;
  }
  struct stat info {};
  if (::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode)) {
    result.status = FileRead::Status::kFailed;
    result.reason = "Not a regular file";
    return result;
  }
  if (static_cast<unsigned long long>(info.st_size) > kMaxFileBytes) {
    result.status = FileRead::Status::kFailed;
    result.reason = "File too large";
    return result;
  }
  std::string bytes;
  char chunk[65536];
  for (;;) {
    const ssize_t got = ::read(fd.get(), chunk, sizeof chunk);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      result.status = FileRead::Status::kFailed;
      result.reason = ErrnoText(errno);
      return result;
    }
    if (got == 0) break;
    bytes.append(chunk, static_cast<std::size_t>(got));
    if (bytes.size() > kMaxFileBytes) {  // grew while we read
      result.status = FileRead::Status::kFailed;
      result.reason = "File too large";
      return result;
    }
  }
  result.status = FileRead::Status::kRead;
  result.bytes = std::move(bytes);
  return result;
}

void ReplaceFile(const std::filesystem::path& path, std::string_view bytes) {
  const std::filesystem::path target = ResolvedTarget(path);
  struct stat old {};
  const bool exists = ::stat(target.c_str(), &old) == 0;
  if (exists && !S_ISREG(old.st_mode)) throw EFileWriteError(path, "Not a regular file");

  std::filesystem::path temporary;
  int fd = -1;
  for (int attempt = 0; attempt < 16 && fd < 0; ++attempt) {
    temporary = TemporaryName(target);
    fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) throw EFileWriteError(path, ErrnoText(errno));
  Fd file(fd);

  auto fail = [&](int error) {
    ::unlink(temporary.c_str());
    throw EFileWriteError(path, ErrnoText(error));
  };
  // 1.
  if (const int error = WriteAll(file.get(), bytes)) fail(error);
  if (::fsync(file.get()) != 0) fail(errno);
  // 2. Ownership is kept when we may (we run as its owner or as root).
  if (exists) {
    if (::fchmod(file.get(), old.st_mode & 07777) != 0) fail(errno);
    if (old.st_uid != ::geteuid() || old.st_gid != ::getegid()) {
      [[maybe_unused]] const int ignored = ::fchown(file.get(), old.st_uid, old.st_gid);
    }
  }
  if (const int error = file.Close()) fail(error);
  // 3.
  if (::rename(temporary.c_str(), target.c_str()) != 0) fail(errno);
  // 4. Best effort: the content is already safe in the temporary's blocks.
  const std::filesystem::path folder = target.parent_path().empty() ? "." : target.parent_path();
  Fd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir.get() >= 0) ::fsync(dir.get());
}

}  // namespace veltrane::store
