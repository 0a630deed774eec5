#include "engine/prefs/SqliteRecordFile.hpp"

#include "engine/core/Log.hpp"

namespace tw {

namespace {
bool exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }
}  // namespace

sqlite3* SqliteRecordFile::open(const std::filesystem::path& file, const char* schema, const std::string& who,
                                const std::string& what) {
  const std::string where = file.empty() ? std::string(":memory:") : file.string();
  configureSqliteOnce();
  sqlite3* db = nullptr;
  // Records are appended and read back whole by another process, so pages once written are not
  // needed again: a small page cache keeps memory flat however long the file grows (SQLite's
  // default lets it grow with the file to 2 MB).
  if (sqlite3_open(where.c_str(), &db) == SQLITE_OK && sqlite3_busy_timeout(db, kBusyTimeoutMs) == SQLITE_OK &&
      exec(db, "PRAGMA cache_size = -128") && exec(db, schema))
    return db;
  Debug::LogWarning(who + ": cannot open " + where + ": " + (db ? sqlite3_errmsg(db) : "out of memory") + "; " + what +
                    " kept in memory");
  sqlite3_close(db);
  db = nullptr;
  sqlite3_open(":memory:", &db);
  exec(db, schema);
  return db;
}

}  // namespace tw
