#include "engine/files/WholeFile.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <string>
#include <system_error>
#include <vector>

#include "engine/files/FileWriteFaults.hpp"

namespace tw {

namespace fs = std::filesystem;
using Step = FileWriteFaults::Step;

namespace {

// Bytes go out in pieces of this size, so that a failure part-way leaves part of a file: what the
// fault walks show is never seen under the file's name.
constexpr std::size_t kPiece = std::size_t{64} * 1024;

// The step and the system's reason, from the errno value saved right after the failed call
// (never read again after another call may have changed it).
FileWriteResult failure(const std::string& step, int error) {
  return {step + ": " + std::generic_category().message(error)};
}

// The seam before each step: -1 with errno set, as the call it stands for would fail.
int faulted(Step step, const fs::path& file) {
  if (const int e = FileWriteFaults::before(step, file)) {
    errno = e;
    return -1;
  }
  return 0;
}

int openFile(const fs::path& file, int flags) {
  if (faulted(Step::Open, file) != 0) return -1;
  int fd;
  do fd = ::open(file.c_str(), flags | O_CLOEXEC, 0666);
  while (fd < 0 && errno == EINTR);
  return fd;
}

// Every byte, through interruptions and short writes; the errno of a failed call, or 0.
int writeAll(int fd, const fs::path& file, std::span<const std::uint8_t> bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    if (faulted(Step::Write, file) != 0) return errno;
    const ssize_t n = ::write(fd, bytes.data() + done, std::min(kPiece, bytes.size() - done));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    if (n == 0) return EIO;  // a file that takes nothing would keep the loop going for ever
    done += static_cast<std::size_t>(n);
  }
  return 0;
}

int flushFile(int fd, const fs::path& file) {
  if (faulted(Step::Flush, file) != 0) return errno;
  while (::fsync(fd) != 0)
    if (errno != EINTR) return errno;
  return 0;
}

// Closes the descriptor whatever the seam says; the error of the close, or 0. Linux has closed
// it even when the call was interrupted, and the bytes were flushed before.
int closeFile(int fd, const fs::path& file) {
  const int injected = FileWriteFaults::before(Step::Close, file);
  const int rc = ::close(fd);
  const int error = rc == 0 || errno == EINTR ? 0 : errno;
  return injected ? injected : error;
}

// The renamed file's entry in its folder, flushed where the platform can flush a folder.
void flushFolder(const fs::path& folder) {
  const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  (void)::fsync(fd);
  ::close(fd);
}

fs::path temporaryFor(const fs::path& file) {
  static std::atomic<unsigned> made{0};
  return file.parent_path() /
         ("." + file.filename().string() + "." + std::to_string(::getpid()) + "-" + std::to_string(++made) + ".tmp");
}

// Where the bytes go: the file a link names, so that the link stays and its file is replaced.
fs::path destination(const fs::path& target) {
  std::error_code ec;
  if (!fs::is_symlink(fs::symlink_status(target, ec))) return target;
  fs::path real = fs::weakly_canonical(target, ec);
  return ec ? target : real;
}

// A device, a pipe or a descriptor's name (/dev/stdout, /proc/self/fd/1): a stream to write to,
// which a rename would replace (or take from under whoever opened it).
bool isStream(const fs::path& target) {
  const std::string& name = target.native();
  if (name.starts_with("/dev/") || name.starts_with("/proc/")) return true;
  std::error_code ec;
  const auto st = fs::status(target, ec);
  return !ec && fs::exists(st) && !fs::is_regular_file(st) && !fs::is_directory(st);
}

FileWriteResult writeInPlace(const fs::path& file, std::span<const std::uint8_t> bytes) {
  const int fd = openFile(file, O_WRONLY | O_TRUNC);
  if (fd < 0) return failure("open", errno);
  if (const int e = writeAll(fd, file, bytes)) {
    ::close(fd);
    return failure("write", e);
  }
  if (const int e = closeFile(fd, file)) return failure("close", e);
  return {};
}

// Removes the temporary after a failed step, and says so when it cannot.
FileWriteResult abandon(const fs::path& tmp, FileWriteResult why) {
  if (::unlink(tmp.c_str()) != 0 && errno != ENOENT)
    why.error += "; its temporary file " + tmp.string() + " is left: " + std::generic_category().message(errno);
  return why;
}

int createTemporary(const fs::path& file, fs::path& tmp) {
  int fd = -1;
  // Another writer's temporary has the same name only if a process id came round again.
  for (int attempt = 0; attempt < 100; ++attempt) {
    tmp = temporaryFor(file);
    fd = openFile(tmp, O_WRONLY | O_CREAT | O_EXCL);
    if (fd >= 0 || errno != EEXIST) break;
  }
  return fd;
}

int readAll(const fs::path& file, std::vector<std::uint8_t>& bytes) {
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return errno;
  struct stat st {};
  if (::fstat(fd, &st) == 0 && st.st_size > 0) bytes.reserve(static_cast<std::size_t>(st.st_size));
  std::uint8_t buf[kPiece];
  for (;;) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      const int e = errno;
      ::close(fd);
      return e;
    }
    if (n == 0) break;
    bytes.insert(bytes.end(), buf, buf + n);
  }
  ::close(fd);
  return 0;
}

}  // namespace

FileWriteResult writeFileWhole(const fs::path& target, std::span<const std::uint8_t> bytes) {
  if (isStream(target)) return writeInPlace(target, bytes);
  const fs::path file = destination(target);
  fs::path tmp;
  const int fd = createTemporary(file, tmp);
  if (fd < 0) return failure("create", errno);
  if (const int e = writeAll(fd, tmp, bytes)) {
    ::close(fd);
    return abandon(tmp, failure("write", e));
  }
  if (const int e = flushFile(fd, tmp)) {
    ::close(fd);
    return abandon(tmp, failure("flush", e));
  }
  if (const int e = closeFile(fd, tmp)) return abandon(tmp, failure("close", e));
  if (faulted(Step::Rename, file) != 0 || ::rename(tmp.c_str(), file.c_str()) != 0)
    return abandon(tmp, failure("rename", errno));
  flushFolder(file.parent_path());
  return {};
}

FileWriteResult writeFileWhole(const fs::path& target, std::string_view text) {
  return writeFileWhole(target, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

FileWriteResult copyFileWhole(const fs::path& source, const fs::path& target) {
  std::vector<std::uint8_t> bytes;
  if (const int e = readAll(source, bytes)) return failure("read " + source.string(), e);
  return writeFileWhole(target, bytes);
}

}  // namespace tw
