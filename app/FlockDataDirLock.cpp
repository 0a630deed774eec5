#include "app/FlockDataDirLock.hpp"

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>

namespace tw {

namespace {

// " (pid N)" from the holder's lock file, or nothing when it has not written one (yet).
std::string holderOf(int fd) {
  char text[32] = {};
  const ssize_t n = ::pread(fd, text, sizeof text - 1, 0);
  long pid = 0;
  if (n <= 0 || std::from_chars(text, text + n, pid).ec != std::errc() || pid <= 0) return {};
  return fmt::format(" (pid {})", pid);
}

}  // namespace

std::unique_ptr<DataDirLock> makeDataDirLock() { return std::make_unique<FlockDataDirLock>(); }

FlockDataDirLock::~FlockDataDirLock() {
  if (fd_ >= 0) ::close(fd_);
}

std::optional<std::string> FlockDataDirLock::acquire(const std::filesystem::path& dataDir) {
  const std::filesystem::path file = dataDir / kFileName;
  int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  const int openError = errno;
  // A lock file another user made can still be locked through a descriptor that only reads.
  if (fd < 0 && openError == EACCES) fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return fmt::format("--data-dir: cannot write in '{}': {}", dataDir.string(), std::strerror(openError));
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int err = errno;
    if (err == EWOULDBLOCK) {
      const std::string holder = holderOf(fd);
      ::close(fd);
      return fmt::format("--data-dir: '{}' is in use by another app{}", dataDir.string(), holder);
    }
    // A file system without locks (some network ones): the run goes ahead unguarded, and says so.
    ::close(fd);
    warning_ = fmt::format("Data directory {} cannot be locked ({}): a second app on it would go unnoticed",
                           dataDir.string(), std::strerror(err));
    return std::nullopt;
  }
  fd_ = fd;
  // For an app that is refused, to name this one; failing to write it only loses the name.
  // Written over the last holder's and then cut to its length: cutting a file to nothing first
  // makes ext4 write it out to disk when it is closed (its guard for files replaced that way).
  // A reader in between still reads one number, which ends at its newline.
  const std::string pid = std::to_string(::getpid()) + "\n";
  if (::pwrite(fd, pid.data(), pid.size(), 0) == static_cast<ssize_t>(pid.size()))
    (void)!::ftruncate(fd, static_cast<off_t>(pid.size()));
  return std::nullopt;
}

}  // namespace tw
