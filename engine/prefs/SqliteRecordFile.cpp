#include "engine/prefs/SqliteRecordFile.hpp"

#include <string>

#include "engine/core/Log.hpp"

namespace tw {

namespace {
bool exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

// The one value a pragma answers; empty when it answers nothing.
std::string pragmaValue(sqlite3* db, const char* sql) {
  std::string value;
  sqlite3_exec(
      db, sql,
      [](void* out, int, char** values, char**) {
        if (values[0]) *static_cast<std::string*>(out) = values[0];
        return 0;
      },
      &value, nullptr);
  return value;
}

// A file with no page yet: its table is still to be made.
bool emptyFile(sqlite3* db) { return pragmaValue(db, "PRAGMA page_count") == "0"; }
}  // namespace

void SqliteRecordFile::appendThroughWal(sqlite3* db) {
  if (pragmaValue(db, "PRAGMA journal_mode=WAL") == "wal") exec(db, "PRAGMA synchronous=NORMAL");
}

sqlite3* SqliteRecordFile::open(const std::filesystem::path& file, const char* schema, const std::string& who,
                                const std::string& what, Appends appends) {
  const std::string where = file.empty() ? std::string(":memory:") : file.string();
  configureSqliteOnce();
  sqlite3* db = nullptr;
  // Records are appended and read back whole by another process, so pages once written are not
  // needed again: a small page cache keeps memory flat however long the file grows (SQLite's
  // default lets it grow with the file to 2 MB). The checks at open read in one transaction: each
  // statement on its own takes the file's shared lock and gives it back, three locking calls and a
  // look at the journal, the WAL and the file. The header read takes the lock before a statement
  // reads the schema, which would otherwise take and give back one of its own.
  bool opened = sqlite3_open(where.c_str(), &db) == SQLITE_OK &&
                sqlite3_busy_timeout(db, kBusyTimeoutMs) == SQLITE_OK && exec(db, "BEGIN") &&
                exec(db, "PRAGMA schema_version") && exec(db, "PRAGMA cache_size = -128");
  // An empty file goes to WAL before its table is made, which then needs no journal of its own
  // (and outside a transaction, where the journal can change). A file with its table switches at
  // its first append: switching a file that has pages (and back at close) writes its header
  // through a rollback journal, four disk syncs and three, which a run that appends nothing would
  // pay at every start.
  if (opened && appends == Appends::Often && emptyFile(db)) {
    opened = exec(db, "COMMIT");
    if (opened) appendThroughWal(db);
  }
  if (opened && exec(db, schema) && (sqlite3_get_autocommit(db) || exec(db, "COMMIT"))) return db;
  Debug::LogWarning(who + ": cannot open " + where + ": " + (db ? sqlite3_errmsg(db) : "out of memory") + "; " + what +
                    " kept in memory");
  sqlite3_close(db);
  db = nullptr;
  sqlite3_open(":memory:", &db);
  exec(db, schema);
  return db;
}

void SqliteRecordFile::close(sqlite3* db) {
  // At rest the file has its rollback journal again, so that it reads read-only anywhere, also
  // in a folder that cannot be written (WAL would need its shared-memory file there). Another
  // connection still open keeps it in WAL; that is fine too. A file that never left its rollback
  // journal is not touched.
  exec(db, "PRAGMA journal_mode=DELETE");
  sqlite3_close(db);
}

}  // namespace tw
