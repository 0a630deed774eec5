#include "engine/prefs/SqlitePrefsStore.hpp"

#include <fcntl.h>
#include <fmt/format.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <climits>
#include <cmath>
#include <cstring>
#include <limits>
#include <system_error>
#include <utility>

#include "engine/core/Log.hpp"
#include "engine/prefs/SqliteRecordFile.hpp"

namespace tw {

namespace fs = std::filesystem;

namespace {

// Marks the file as ours, so another program's database in the same place counts as damage.
constexpr int kAppId = 0x54575046;  // "TWPF"
constexpr int kSchemaVersion = 1;

// Type codes in the `type` column; the values never change once written to disk.
constexpr int kTypeInt = 0;
constexpr int kTypeFloat = 1;
constexpr int kTypeString = 2;

constexpr const char* kCreateSchema =
    "CREATE TABLE prefs ("
    "  key TEXT PRIMARY KEY NOT NULL,"
    "  type INTEGER NOT NULL CHECK (type IN (0, 1, 2)),"
    "  value"
    ") WITHOUT ROWID;";

struct DbCloser {
  void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using DbPtr = std::unique_ptr<sqlite3, DbCloser>;

struct StmtCloser {
  void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using StmtPtr = std::unique_ptr<sqlite3_stmt, StmtCloser>;

// Leaves a kept statement ready for its next use whatever path the caller takes out.
struct StmtReset {
  sqlite3_stmt* s;
  ~StmtReset() {
    sqlite3_reset(s);
    sqlite3_clear_bindings(s);
  }
};

// A zero-length view may have a null data pointer, which SQLite would bind as NULL, not "".
void bindText(sqlite3_stmt* s, int index, std::string_view text) {
  sqlite3_bind_text(s, index, text.data() ? text.data() : "", static_cast<int>(text.size()), SQLITE_STATIC);
}

// SQLite's text, and for a failed system call the system's own reason, which SQLite keeps for
// these two kinds of failure ("disk I/O error: No space left on device").
std::string describe(sqlite3* db, int rc) {
  const char* msg = db ? sqlite3_errmsg(db) : nullptr;
  std::string text = msg && *msg ? std::string(msg) : std::string(sqlite3_errstr(rc));
  const int primary = rc & 0xff;
  const int error = db ? sqlite3_system_errno(db) : 0;
  if (error != 0 && (primary == SQLITE_IOERR || primary == SQLITE_CANTOPEN))
    text += ": " + std::generic_category().message(error);
  return text;
}

// Why a store file could not be used, and whether that is the file's fault.
struct OpenFailure {
  bool damaged = false;  // the file itself is bad: move it aside and start fresh
  std::string reason;
  // Writing failed (a full disk, an I/O error, no permission): a sound file may still be read.
  bool writing = false;
};

struct OpenResult {
  DbPtr db;
  std::optional<OpenFailure> failure;
  bool readOnly = false;    // a sound file this process may read but not write
  std::string whyReadOnly;  // when writing it failed; empty when the file itself is read-only
};

OpenResult fail(sqlite3* db, int rc, const fs::path& file) {
  OpenFailure f;
  f.reason = describe(db, rc);
  // Only what SQLite says about the file's contents makes it damaged. A lock, a full disk, no
  // memory, no permission or an I/O error says nothing about them: moving a good store aside for
  // those would throw the player's progress away.
  switch (rc & 0xff) {
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
      f.damaged = true;
      break;
    case SQLITE_CANTOPEN: {
      // Something that is not a file at all (a directory) stands where the store goes.
      std::error_code ec;
      const auto st = fs::symlink_status(file, ec);
      f.damaged = !ec && fs::exists(st) && !fs::is_regular_file(fs::status(file, ec));
      break;
    }
    default:
      f.damaged = false;
  }
  switch (rc & 0xff) {
    case SQLITE_FULL:
    case SQLITE_IOERR:
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_CANTOPEN:
      f.writing = !f.damaged;
      break;
    default:
      break;
  }
  return {nullptr, std::move(f)};
}

OpenResult damaged(std::string reason) { return {nullptr, OpenFailure{true, std::move(reason)}}; }

int exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }

// Runs a statement and collects one column (the first unless told) of every row as text.
int queryColumn(sqlite3* db, const char* sql, std::vector<std::string>* rows, int column = 0) {
  sqlite3_stmt* raw = nullptr;
  int rc = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
  StmtPtr stmt(raw);
  if (rc != SQLITE_OK) return rc;
  while ((rc = sqlite3_step(stmt.get())) == SQLITE_ROW) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt.get(), column));
    rows->emplace_back(text ? text : "");
  }
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

int queryInt(sqlite3* db, const char* sql, long long* out) {
  std::vector<std::string> rows;
  int rc = queryColumn(db, sql, &rows);
  if (rc == SQLITE_OK) *out = rows.empty() ? 0 : std::stoll(rows[0]);
  return rc;
}

// Checks that an existing file is a sound store of ours; nullopt when it is.
std::optional<OpenResult> validate(sqlite3* db, const fs::path& file) {
  int rc;
  long long appId = 0, version = 0;
  if ((rc = queryInt(db, "PRAGMA application_id", &appId)) != SQLITE_OK ||
      (rc = queryInt(db, "PRAGMA user_version", &version)) != SQLITE_OK)
    return fail(db, rc, file);
  if (appId != kAppId) return damaged("not a prefs store: foreign database");
  if (version != kSchemaVersion) return damaged(fmt::format("unknown schema version {}", version));
  std::vector<std::string> check;
  if ((rc = queryColumn(db, "PRAGMA quick_check", &check)) != SQLITE_OK) return fail(db, rc, file);
  if (check.empty() || check[0] != "ok")
    return damaged("integrity check failed: " + (check.empty() ? std::string("no result") : check[0]));
  std::vector<std::string> columns;
  // The pragma itself, whose rows come in column order, rather than a select from its table form,
  // which SQLite builds as a virtual table first (a fifth of what opening the store cost).
  if ((rc = queryColumn(db, "PRAGMA table_info(prefs)", &columns, 1)) != SQLITE_OK) return fail(db, rc, file);
  if (columns != std::vector<std::string>{"key", "type", "value"}) return damaged("wrong schema");
  return std::nullopt;
}

// SQLite would rebuild the -shm index from a -wal beside a file before it finds that the file is
// not a database at all; checking the header first leaves such a file and its side files as found.
bool hasForeignHeader(const fs::path& file) {
  // One open and its descriptor's type and size, rather than two looks by name and a buffered
  // stream; without waiting, so that a pipe standing there is found out by its type.
  const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;  // no file (a new store), or let SQLite report why it cannot be read
  struct stat st {};
  static constexpr char kMagic[] = "SQLite format 3";  // with its NUL: 16 bytes
  char head[sizeof kMagic] = {};
  // An empty file is a new database.
  const bool foreign = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0 &&
                       (::pread(fd, head, sizeof head, 0) != static_cast<ssize_t>(sizeof head) ||
                        std::memcmp(head, kMagic, sizeof head) != 0);
  ::close(fd);
  return foreign;
}

fs::path withSuffix(const fs::path& p, std::string_view suffix) {
  fs::path out = p;
  out += std::string(suffix);
  return out;
}

// What every connection to a store file is set to before it reads anything.
void startConnection(sqlite3* db) {
  sqlite3_extended_result_codes(db, 1);
  // Another process (the prefs tool, a second instance) may hold the write lock for a moment.
  sqlite3_busy_timeout(db, 2000);
  // A damaged file must stay as it was found, WAL included, so no checkpoint when we close it.
  sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
}

// Opens and checks one store file. Reads come first so that a file found damaged has not been
// written to before it is moved aside.
OpenResult tryOpen(const fs::path& file) {
  if (hasForeignHeader(file)) return damaged("file is not a database");
  configureSqliteOnce();
  sqlite3* raw = nullptr;
  int rc =
      sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
  DbPtr db(raw);
  if (rc != SQLITE_OK) return fail(db.get(), rc, file);
  startConnection(db.get());

  // The checks read in one transaction: one shared lock taken and given back for all five rather
  // than one each (three locking calls and a look at the journal and the WAL at every statement).
  // The header read takes the lock before any statement reads the schema, which would otherwise
  // take and give back one of its own. A connection closed on a failed check ends the transaction
  // with it.
  long long objects = 0;
  if ((rc = exec(db.get(), "BEGIN")) != SQLITE_OK || (rc = exec(db.get(), "PRAGMA schema_version")) != SQLITE_OK ||
      (rc = queryInt(db.get(), "SELECT count(*) FROM sqlite_schema", &objects)) != SQLITE_OK)
    return fail(db.get(), rc, file);
  if (objects != 0)
    if (auto bad = validate(db.get(), file)) return std::move(*bad);
  if ((rc = exec(db.get(), "COMMIT")) != SQLITE_OK) return fail(db.get(), rc, file);
  // SQLite falls back to reading a file it may not write: a sound store is then used as it is.
  if (sqlite3_db_readonly(db.get(), "main") == 1) {
    if (objects == 0) return {nullptr, OpenFailure{false, "the file is empty and cannot be written"}};
    return {std::move(db), std::nullopt, true};
  }

  // The file is good: a closed store should leave no WAL behind.
  sqlite3_db_config(db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);

  // Reads are served from the store's own cache, so SQLite's pages are needed only on the path a
  // write walks. Its default page cache grows with the file to 2 MB, and the game adds keys for
  // every level played.
  if ((rc = exec(db.get(), "PRAGMA cache_size = -256")) != SQLITE_OK) return fail(db.get(), rc, file);

  // WAL with synchronous=NORMAL: a commit is written into the WAL (in the OS page cache) before
  // step() returns, which survives the process being killed at any point; only a power loss can
  // drop the last commits. That is the right trade-off for prefs, and it keeps a write to a few
  // tens of microseconds instead of an fsync per write.
  std::vector<std::string> mode;
  if ((rc = queryColumn(db.get(), "PRAGMA journal_mode=WAL", &mode)) != SQLITE_OK) return fail(db.get(), rc, file);
  const bool wal = !mode.empty() && mode[0] == "wal";
  // Without WAL (a file system that cannot share memory) a rollback journal needs FULL to be safe.
  if ((rc = exec(db.get(), wal ? "PRAGMA synchronous=NORMAL" : "PRAGMA synchronous=FULL")) != SQLITE_OK)
    return fail(db.get(), rc, file);

  if (objects == 0) {
    // Under the write lock, count again: another process may have created the store meanwhile.
    if ((rc = exec(db.get(), "BEGIN IMMEDIATE")) != SQLITE_OK ||
        (rc = queryInt(db.get(), "SELECT count(*) FROM sqlite_schema", &objects)) != SQLITE_OK) {
      OpenResult r = fail(db.get(), rc, file);
      exec(db.get(), "ROLLBACK");
      return r;
    }
    if (objects == 0) {
      const std::string create = fmt::format("{} PRAGMA application_id={}; PRAGMA user_version={}; COMMIT;",
                                             kCreateSchema, kAppId, kSchemaVersion);
      if ((rc = exec(db.get(), create.c_str())) != SQLITE_OK) {
        OpenResult r = fail(db.get(), rc, file);
        exec(db.get(), "ROLLBACK");
        return r;
      }
    } else {
      exec(db.get(), "ROLLBACK");
      if (auto bad = validate(db.get(), file)) return std::move(*bad);
    }
  }
  return {std::move(db), std::nullopt};
}

// A URI for SQLite: '?', '#' and '%' in a path would be read as its parts.
std::string fileUri(const fs::path& file) {
  std::string out = "file:";
  for (const unsigned char c : file.string()) {
    if (std::isalnum(c) || c == '/' || c == '-' || c == '.' || c == '_' || c == '~')
      out += static_cast<char>(c);
    else
      out += fmt::format("%{:02X}", c);
  }
  return out;
}

bool emptyOrAbsent(const fs::path& p) {
  std::error_code ec;
  const auto size = fs::file_size(p, ec);
  if (!ec) return size == 0;
  return !fs::exists(fs::symlink_status(p, ec));
}

// Opens a store that cannot be written (a full disk, a failing device) so that reading it writes
// nothing. With nothing beside it to replay, the file is read as it lies: immutable, no lock and
// no shared-memory index, which a full disk cannot extend. A WAL left by a run that was killed is
// replayed into this connection's own memory instead (exclusive locking: other connections wait
// while the app runs), so that no commit in it is lost.
OpenResult tryOpenReadOnly(const fs::path& file) {
  std::error_code ec;
  const bool asItLies = emptyOrAbsent(withSuffix(file, "-wal")) && !fs::exists(withSuffix(file, "-journal"), ec);
  const std::string uri = fileUri(file) + (asItLies ? "?immutable=1" : "");
  sqlite3* raw = nullptr;
  int rc = sqlite3_open_v2(
      uri.c_str(), &raw,
      (asItLies ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE) | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX, nullptr);
  DbPtr db(raw);
  if (rc != SQLITE_OK) return fail(db.get(), rc, file);
  startConnection(db.get());
  if ((!asItLies && (rc = exec(db.get(), "PRAGMA locking_mode=EXCLUSIVE")) != SQLITE_OK) ||
      (rc = exec(db.get(), "PRAGMA query_only=1")) != SQLITE_OK)
    return fail(db.get(), rc, file);
  long long objects = 0;
  if ((rc = queryInt(db.get(), "SELECT count(*) FROM sqlite_schema", &objects)) != SQLITE_OK)
    return fail(db.get(), rc, file);
  if (objects == 0) return {nullptr, OpenFailure{false, "the file is empty and cannot be written"}};
  if (auto bad = validate(db.get(), file)) return std::move(*bad);
  return {std::move(db), std::nullopt, true};
}

// Moves FILE and its -wal/-shm side files to FILE.damaged-N (and -N-wal, -N-shm, so that SQLite
// opens the kept copy with its WAL), N being the first number none of the three names use.
bool moveAside(const fs::path& file, fs::path* dest, std::string* error) {
  std::error_code ec;
  for (int n = 1;; ++n) {
    const fs::path candidate = withSuffix(file, fmt::format(".damaged-{}", n));
    if (fs::exists(fs::symlink_status(candidate, ec)) ||
        fs::exists(fs::symlink_status(withSuffix(candidate, "-wal"), ec)) ||
        fs::exists(fs::symlink_status(withSuffix(candidate, "-shm"), ec)))
      continue;
    fs::rename(file, candidate, ec);
    if (ec) {
      *error = ec.message();
      return false;
    }
    for (const char* side : {"-wal", "-shm"}) {
      const fs::path from = withSuffix(file, side);
      if (fs::exists(fs::symlink_status(from, ec))) fs::rename(from, withSuffix(candidate, side), ec);
    }
    *dest = candidate;
    return true;
  }
}

bool readValue(sqlite3_stmt* s, int typeCol, PrefsStore::Entry* e) {
  const int valueCol = typeCol + 1;
  switch (sqlite3_column_int(s, typeCol)) {
    case kTypeInt: {
      const sqlite3_int64 v = sqlite3_column_int64(s, valueCol);
      if (v < INT_MIN || v > INT_MAX) return false;
      e->type = PrefsStore::Type::Int;
      e->intValue = static_cast<int>(v);
      return true;
    }
    case kTypeFloat:
      e->type = PrefsStore::Type::Float;
      // SQLite stores a NaN as NULL.
      e->floatValue = sqlite3_column_type(s, valueCol) == SQLITE_NULL
                          ? std::numeric_limits<float>::quiet_NaN()
                          : static_cast<float>(sqlite3_column_double(s, valueCol));
      return true;
    case kTypeString: {
      e->type = PrefsStore::Type::String;
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, valueCol));
      e->stringValue.assign(text ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(s, valueCol)));
      return true;
    }
    default:
      return false;
  }
}

}  // namespace

std::unique_ptr<SqlitePrefsStore> SqlitePrefsStore::openFile(const fs::path& dataDir, std::string* error) {
  std::string scratch;
  if (!error) error = &scratch;
  // The app makes its data directory once, at start; a store never makes one of its own.
  std::error_code ec;
  if (!fs::is_directory(dataDir, ec)) {
    *error = fmt::format("prefs directory {} is not there: {}", dataDir.string(),
                         ec ? ec.message() : std::string("no such directory"));
    return nullptr;
  }
  const fs::path file = dataDir / kFileName;

  OpenResult r = tryOpen(file);
  if (r.failure && r.failure->writing) {
    // Only a file that cannot be read, or fails its checks, costs the player's progress.
    OpenResult readOnly = tryOpenReadOnly(file);
    if (!readOnly.failure) readOnly.whyReadOnly = r.failure->reason;
    if (!readOnly.failure || readOnly.failure->damaged) r = std::move(readOnly);
  }
  if (r.failure && r.failure->damaged) {
    fs::path dest;
    std::string moveError;
    if (!moveAside(file, &dest, &moveError)) {
      *error = fmt::format("prefs store {} cannot be used ({}) and cannot be moved aside: {}", file.string(),
                           r.failure->reason, moveError);
      return nullptr;
    }
    Debug::LogError(fmt::format("Prefs store {} is damaged ({}); moved it to {}; starting from defaults", file.string(),
                                r.failure->reason, dest.string()));
    r = tryOpen(file);
  }
  if (r.failure) {
    *error = fmt::format("prefs store {} cannot be opened: {}", file.string(), r.failure->reason);
    return nullptr;
  }

  std::unique_ptr<SqlitePrefsStore> store(new SqlitePrefsStore(file, r.db.release()));
  store->readOnly_ = r.readOnly;
  store->whyReadOnly_ = std::move(r.whyReadOnly);
  if (!store->prepare(error)) return nullptr;
  store->refresh();
  return store;
}

std::unique_ptr<PrefsStore> SqlitePrefsStore::open(const fs::path& dataDir) {
  std::string error;
  if (auto store = openFile(dataDir, &error)) {
    if (store->readOnly())
      Debug::LogWarning(fmt::format("Prefs store {} is read-only: progress will not be saved{}", store->path().string(),
                                    store->whyReadOnly().empty() ? "" : " (" + store->whyReadOnly() + ")"));
    return store;
  }
  Debug::LogError(fmt::format("Prefs: {}; running on defaults in memory, nothing will be saved", error));
  return std::make_unique<MemoryPrefsStore>();
}

SqlitePrefsStore::SqlitePrefsStore(fs::path path, sqlite3* db) : path_(std::move(path)), db_(db) {}

SqlitePrefsStore::~SqlitePrefsStore() {
  for (sqlite3_stmt* s : {get_, version_, put_, remove_, all_}) sqlite3_finalize(s);
  sqlite3_close_v2(db_);
}

bool SqlitePrefsStore::prepare(std::string* error) {
  const std::pair<sqlite3_stmt**, const char*> statements[] = {
      {&get_, "SELECT type, value FROM prefs WHERE key = ?1"},
      {&version_, "PRAGMA data_version"},
      {&put_, "INSERT OR REPLACE INTO prefs (key, type, value) VALUES (?1, ?2, ?3)"},
      {&remove_, "DELETE FROM prefs WHERE key = ?1"},
      {&all_, "SELECT key, type, value FROM prefs ORDER BY key"},
  };
  for (const auto& [stmt, sql] : statements) {
    const int rc = sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, stmt, nullptr);
    if (rc != SQLITE_OK) {
      *error = fmt::format("prefs store {} cannot be prepared: {}", path_.string(), describe(db_, rc));
      return false;
    }
  }
  return true;
}

void SqlitePrefsStore::reportWrite(int rc, const char* verb, std::string_view key) {
  if (rc == SQLITE_DONE) {
    writeFailing_ = false;
    return;
  }
  if (!writeFailing_)
    Debug::LogError(fmt::format("Prefs store {}: {} of {} failed: {}", path_.string(), verb, key, describe(db_, rc)));
  writeFailing_ = true;
}

bool SqlitePrefsStore::lastWriteFailed() const {
  std::lock_guard lock(mu_);
  return writeFailing_;
}

std::optional<PrefsStore::Entry> SqlitePrefsStore::get(std::string_view key) const {
  std::lock_guard lock(mu_);
  if (auto it = cache_.find(key); it != cache_.end()) return it->second;
  std::optional<Entry> e = read(key);
  remember(key, e);
  return e;
}

std::optional<PrefsStore::Entry> SqlitePrefsStore::read(std::string_view key) const {
  StmtReset reset{get_};
  bindText(get_, 1, key);
  const int rc = sqlite3_step(get_);
  if (rc != SQLITE_ROW) {
    if (rc != SQLITE_DONE)
      Debug::LogError(fmt::format("Prefs store {}: read failed: {}", path_.string(), describe(db_, rc)));
    return std::nullopt;
  }
  Entry e;
  e.key = key;
  if (!readValue(get_, 0, &e)) return std::nullopt;
  return e;
}

void SqlitePrefsStore::remember(std::string_view key, std::optional<Entry> value) const {
  if (auto it = cache_.find(key); it != cache_.end()) {
    it->second = std::move(value);
    return;
  }
  if (cache_.size() >= kMaxCached) cache_.clear();
  cache_.emplace(std::string(key), std::move(value));
}

void SqlitePrefsStore::put(const Entry& e) {
  std::lock_guard lock(mu_);
  // Said once when the store was opened; every write is then known to fail.
  if (readOnly_) {
    writeFailing_ = true;
    return;
  }
  StmtReset reset{put_};
  bindText(put_, 1, e.key);
  switch (e.type) {
    case Type::Int:
      sqlite3_bind_int(put_, 2, kTypeInt);
      sqlite3_bind_int(put_, 3, e.intValue);
      break;
    case Type::Float:
      sqlite3_bind_int(put_, 2, kTypeFloat);
      if (std::isnan(e.floatValue))
        sqlite3_bind_null(put_, 3);
      else
        sqlite3_bind_double(put_, 3, e.floatValue);
      break;
    case Type::String:
      sqlite3_bind_int(put_, 2, kTypeString);
      bindText(put_, 3, e.stringValue);
      break;
  }
  const int rc = sqlite3_step(put_);
  reportWrite(rc, "write", e.key);
  // The cache follows the file: a write that did not reach it is not served back either.
  if (rc == SQLITE_DONE) remember(e.key, e);
}

bool SqlitePrefsStore::remove(std::string_view key) {
  std::lock_guard lock(mu_);
  if (readOnly_) {
    writeFailing_ = true;
    return false;
  }
  StmtReset reset{remove_};
  bindText(remove_, 1, key);
  const int rc = sqlite3_step(remove_);
  reportWrite(rc, "delete", key);
  if (rc != SQLITE_DONE) return false;
  remember(key, std::nullopt);
  return sqlite3_changes(db_) > 0;
}

std::vector<PrefsStore::Entry> SqlitePrefsStore::entries() const {
  std::lock_guard lock(mu_);
  StmtReset reset{all_};
  std::vector<Entry> out;
  int rc;
  while ((rc = sqlite3_step(all_)) == SQLITE_ROW) {
    Entry e;
    const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(all_, 0));
    e.key.assign(key ? key : "", static_cast<std::size_t>(sqlite3_column_bytes(all_, 0)));
    if (readValue(all_, 1, &e)) out.push_back(std::move(e));
  }
  if (rc != SQLITE_DONE)
    Debug::LogError(fmt::format("Prefs store {}: read failed: {}", path_.string(), describe(db_, rc)));
  return out;
}

long long SqlitePrefsStore::dataVersion() const {
  StmtReset reset{version_};
  const int rc = sqlite3_step(version_);
  if (rc != SQLITE_ROW) {
    Debug::LogError(fmt::format("Prefs store {}: read failed: {}", path_.string(), describe(db_, rc)));
    return -1;
  }
  return sqlite3_column_int64(version_, 0);
}

void SqlitePrefsStore::refresh() {
  std::lock_guard lock(mu_);
  const long long version = dataVersion();
  // Another connection committed: any cached key may be stale. A failed check trusts nothing.
  if (version < 0 || version != seenVersion_) cache_.clear();
  seenVersion_ = version;
}

}  // namespace tw
