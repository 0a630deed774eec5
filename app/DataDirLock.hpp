// Platform interface: one app per data directory. A platform whose file system can lock files gives
// its own DataDirLock from makeDataDirLock(); one that runs a single app per data directory by
// itself (the browser's one tab) may give none.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace tw {

// Keeps a second app off a data directory that a running app uses: two apps on one store, one
// log and one set of records would lose each other's writes. Only the app takes it; the
// read-back tools do not, so they work beside a running app.
class DataDirLock {
 public:
  virtual ~DataDirLock() = default;
  // Takes the data directory for this process until the lock is destroyed. The one line saying
  // why not (another app holds it, naming that process when it is known; the lock cannot be
  // made); nothing when the directory is this app's now.
  [[nodiscard]] virtual std::optional<std::string> acquire(const std::filesystem::path& dataDir) = 0;
  // Said once the log is open: what the lock could not do without refusing the run (a file
  // system without locks). Empty when there is nothing to say.
  [[nodiscard]] virtual std::string warning() const { return {}; }
};

// This platform's lock, or nullptr where none is needed.
std::unique_ptr<DataDirLock> makeDataDirLock();

}  // namespace tw
