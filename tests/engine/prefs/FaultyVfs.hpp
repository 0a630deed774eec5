#pragma once

#include <sqlite3.h>

#include <cerrno>
#include <mutex>

namespace tw::test {

// SQLite's file layer with failures put in, as SQLite's own tests inject I/O errors. While one
// lives it is the default VFS, in front of the real one: it counts every write, truncation and
// flush of every file and every growth of a WAL's shared-memory index, and fails the one numbered
// `failAt` with the I/O error SQLite's layer would return (or, with `andAfter`, every one from
// there on, as a disk that takes no more writes). Connections opened under it are closed before
// it goes.
class FaultyVfs {
 public:
  FaultyVfs() : real_(sqlite3_vfs_find(nullptr)) {
    vfs_ = *real_;  // the real layer's own functions, which ignore the VFS they are given
    vfs_.szOsFile = static_cast<int>(sizeof(File)) + real_->szOsFile;
    vfs_.zName = "tw-faulty";
    vfs_.pNext = nullptr;
    vfs_.xOpen = open;
    current() = this;
    sqlite3_vfs_register(&vfs_, 1);
  }
  ~FaultyVfs() {
    sqlite3_vfs_unregister(&vfs_);
    sqlite3_vfs_register(real_, 1);
    current() = nullptr;
  }
  FaultyVfs(const FaultyVfs&) = delete;
  FaultyVfs& operator=(const FaultyVfs&) = delete;

  // Counting starts again; 0 fails nothing.
  void failAt(int n, bool andAfter = false) {
    const std::lock_guard lock(mu_);
    failAt_ = n;
    andAfter_ = andAfter;
    steps_ = 0;
  }
  [[nodiscard]] bool fired() const {
    const std::lock_guard lock(mu_);
    return failAt_ > 0 && steps_ >= failAt_;
  }

 private:
  struct File {
    sqlite3_file base;
    sqlite3_file* real;  // follows this in the same allocation
  };

  static FaultyVfs*& current() {
    static FaultyVfs* vfs = nullptr;
    return vfs;
  }
  // One step of writing: true when it is to fail, with errno set as the failed call would leave it.
  static bool fails() {
    FaultyVfs& v = *current();
    const std::lock_guard lock(v.mu_);
    ++v.steps_;
    const bool fail = v.failAt_ > 0 && (v.steps_ == v.failAt_ || (v.andAfter_ && v.steps_ > v.failAt_));
    if (fail) errno = EIO;
    return fail;
  }
  static sqlite3_file* real(sqlite3_file* f) { return reinterpret_cast<File*>(f)->real; }

  static int open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
    auto* file = reinterpret_cast<File*>(f);
    file->real = reinterpret_cast<sqlite3_file*>(file + 1);
    file->base.pMethods = nullptr;
    sqlite3_vfs* r = current()->real_;
    const int rc = r->xOpen(r, name, file->real, flags, outFlags);
    if (file->real->pMethods) file->base.pMethods = &kMethods;
    return rc;
  }

  static int close(sqlite3_file* f) { return real(f)->pMethods->xClose(real(f)); }
  static int read(sqlite3_file* f, void* buf, int n, sqlite3_int64 at) {
    return real(f)->pMethods->xRead(real(f), buf, n, at);
  }
  static int write(sqlite3_file* f, const void* buf, int n, sqlite3_int64 at) {
    return fails() ? SQLITE_IOERR_WRITE : real(f)->pMethods->xWrite(real(f), buf, n, at);
  }
  static int truncate(sqlite3_file* f, sqlite3_int64 size) {
    return fails() ? SQLITE_IOERR_TRUNCATE : real(f)->pMethods->xTruncate(real(f), size);
  }
  static int sync(sqlite3_file* f, int flags) {
    return fails() ? SQLITE_IOERR_FSYNC : real(f)->pMethods->xSync(real(f), flags);
  }
  static int fileSize(sqlite3_file* f, sqlite3_int64* size) { return real(f)->pMethods->xFileSize(real(f), size); }
  static int lock(sqlite3_file* f, int level) { return real(f)->pMethods->xLock(real(f), level); }
  static int unlock(sqlite3_file* f, int level) { return real(f)->pMethods->xUnlock(real(f), level); }
  static int checkReserved(sqlite3_file* f, int* out) { return real(f)->pMethods->xCheckReservedLock(real(f), out); }
  static int control(sqlite3_file* f, int op, void* arg) { return real(f)->pMethods->xFileControl(real(f), op, arg); }
  static int sectorSize(sqlite3_file* f) { return real(f)->pMethods->xSectorSize(real(f)); }
  static int characteristics(sqlite3_file* f) { return real(f)->pMethods->xDeviceCharacteristics(real(f)); }
  // A region of the index that is there already costs no writing; one that must grow does.
  static int shmMap(sqlite3_file* f, int page, int size, int extend, void volatile** out) {
    const int rc = real(f)->pMethods->xShmMap(real(f), page, size, 0, out);
    if (rc != SQLITE_OK || *out || !extend) return rc;
    return fails() ? SQLITE_IOERR_SHMSIZE : real(f)->pMethods->xShmMap(real(f), page, size, 1, out);
  }
  static int shmLock(sqlite3_file* f, int offset, int n, int flags) {
    return real(f)->pMethods->xShmLock(real(f), offset, n, flags);
  }
  static void shmBarrier(sqlite3_file* f) { real(f)->pMethods->xShmBarrier(real(f)); }
  static int shmUnmap(sqlite3_file* f, int deleteFlag) { return real(f)->pMethods->xShmUnmap(real(f), deleteFlag); }
  static int fetch(sqlite3_file* f, sqlite3_int64 at, int n, void** out) {
    return real(f)->pMethods->xFetch(real(f), at, n, out);
  }
  static int unfetch(sqlite3_file* f, sqlite3_int64 at, void* p) { return real(f)->pMethods->xUnfetch(real(f), at, p); }

  static constexpr sqlite3_io_methods kMethods = {
      3,        close,         read,    write,      truncate,        sync,   fileSize, lock,
      unlock,   checkReserved, control, sectorSize, characteristics, shmMap, shmLock,  shmBarrier,
      shmUnmap, fetch,         unfetch};

  sqlite3_vfs* real_;
  sqlite3_vfs vfs_{};
  mutable std::mutex mu_;
  int failAt_ = 0;
  bool andAfter_ = false;
  int steps_ = 0;
};

}  // namespace tw::test
