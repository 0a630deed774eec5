#pragma once

#include <sqlite3.h>

#include <filesystem>
#include <stdexcept>
#include <string>

namespace tw {

// SQLite's process-wide settings, made once before its first connection: no page-cache slots laid
// out ahead. By default every connection allocates and links twenty pages' worth when it opens,
// which the app's small stores never fill, at a hundred page faults for the three of a start.
inline void configureSqliteOnce() {
  static const bool configured = [] { return sqlite3_config(SQLITE_CONFIG_PAGECACHE, nullptr, 0, 0) == SQLITE_OK; }();
  (void)configured;
}

// An SQLite file of records that a service appends to while the app runs (analytics events,
// scheduled notifications) and that the command line reads back.
class SqliteRecordFile {
 public:
  // How long a read or an append waits for the other side's lock before it gives up.
  static constexpr int kBusyTimeoutMs = 2000;
  // How often records come: a file appended to often is written through a WAL (see
  // appendThroughWal), which costs a few disk syncs more to open and close than it saves on a
  // handful of records.
  enum class Appends { Seldom, Often };

  // Opens FILE (an empty path: memory) and creates its table with `schema`. When the file cannot
  // be opened the records are kept in memory, with one warning: "WHO: cannot open F: why; WHAT
  // kept in memory".
  static sqlite3* open(const std::filesystem::path& file, const char* schema, const std::string& who,
                       const std::string& what, Appends appends = Appends::Seldom);
  // Closes a file opened by open().
  static void close(sqlite3* db);
  // Before the first append to a file opened with Appends::Often: from then on its records go
  // through a WAL with synchronous=NORMAL, as the prefs store's: a record is in the WAL (in the OS
  // page cache) when its insert returns, which survives the app being killed at any point; only a
  // power loss can drop the last ones. A rollback journal syncs each record to disk two or three
  // times. Where WAL cannot be had the rollback journal stays.
  static void appendThroughWal(sqlite3* db);

  // Reads a file read-only with `read(sqlite3*)`; no file reads as `empty`. An error is thrown
  // as std::runtime_error with SQLite's message. Beside a running app the read waits out the
  // app's appends (each a short write lock), as the app's own writes wait for it.
  template <class Read, class Result>
  static Result read(const std::filesystem::path& file, Read read, Result empty) {
    std::error_code ec;  // a path that cannot be checked reads as no file
    if (!std::filesystem::is_regular_file(file, ec)) return empty;
    configureSqliteOnce();
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.string().c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
      const std::string msg = sqlite3_errmsg(db);
      sqlite3_close(db);
      throw std::runtime_error(msg);
    }
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    try {
      Result out = read(db);
      sqlite3_close(db);
      return out;
    } catch (...) {
      sqlite3_close(db);
      throw;
    }
  }
};

}  // namespace tw
