#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/prefs/PrefsStore.hpp"

struct sqlite3;
struct sqlite3_stmt;

namespace tw {

// The prefs store kept as DIR/prefs.sqlite, in a data directory that is already there (the app
// makes it). Every put/remove is its own committed transaction, so what a call wrote survives the
// process being killed right after it returns.
// Reads are served from a cache in memory: a read from SQLite takes the WAL read lock (two fcntl
// calls) and the game reads some keys every frame. A key is cached when first read or written,
// present or absent, and written through on every put/remove; refresh() drops the cache when
// another connection (the prefs tool, a second instance) has committed since, which
// `PRAGMA data_version` tells without reading the table. The cache holds at most kMaxCached keys
// and starts over when full: the game writes a key per level played, and a copy of the whole
// table would grow with it.
class SqlitePrefsStore final : public PrefsStore {
 public:
  static constexpr const char* kFileName = "prefs.sqlite";
  static constexpr std::size_t kMaxCached = 4096;

  // Never fails: a damaged store file is moved aside (DIR/prefs.sqlite.damaged-N) and the store
  // starts empty; a sound file that cannot be written (its mode, a full disk, an I/O error on the
  // write path) is used read-only (one warning); if no file can be read at all the app runs on a
  // MemoryPrefsStore. Each is logged.
  static std::unique_ptr<PrefsStore> open(const std::filesystem::path& dataDir);

  // Like open() but returns null (and the reason in *error) instead of falling back to memory, for
  // callers that must not pretend a write was persisted. Damaged files are still moved aside.
  static std::unique_ptr<SqlitePrefsStore> openFile(const std::filesystem::path& dataDir, std::string* error);

  ~SqlitePrefsStore() override;
  SqlitePrefsStore(const SqlitePrefsStore&) = delete;
  SqlitePrefsStore& operator=(const SqlitePrefsStore&) = delete;

  [[nodiscard]] std::optional<Entry> get(std::string_view key) const override;
  void put(const Entry& e) override;
  bool remove(std::string_view key) override;
  [[nodiscard]] std::vector<Entry> entries() const override;
  void refresh() override;

  [[nodiscard]] const std::filesystem::path& path() const { return path_; }
  // True when the last put or remove could not be written (disk full, file gone, read-only); it
  // was logged.
  [[nodiscard]] bool lastWriteFailed() const;
  // A sound store file this process may only read: reads work, every write fails.
  [[nodiscard]] bool readOnly() const { return readOnly_; }
  // Why a store that should be writable could not be written at opening (a full disk); empty
  // when the file itself may only be read.
  [[nodiscard]] const std::string& whyReadOnly() const { return whyReadOnly_; }

 private:
  SqlitePrefsStore(std::filesystem::path path, sqlite3* db);
  bool prepare(std::string* error);
  // Logs a failed write once per run of failures, so a full disk does not flood the log.
  void reportWrite(int rc, const char* verb, std::string_view key);
  // The key as stored, straight from SQLite. Under mu_.
  [[nodiscard]] std::optional<Entry> read(std::string_view key) const;
  // Notes what the file holds for a key. Under mu_.
  void remember(std::string_view key, std::optional<Entry> value) const;
  [[nodiscard]] long long dataVersion() const;

  std::filesystem::path path_;
  sqlite3* db_ = nullptr;
  // Prepared once: a write then costs one step, not a parse.
  sqlite3_stmt* get_ = nullptr;
  sqlite3_stmt* put_ = nullptr;
  sqlite3_stmt* remove_ = nullptr;
  sqlite3_stmt* all_ = nullptr;
  sqlite3_stmt* version_ = nullptr;
  mutable std::mutex mu_;  // the statements are shared state
  bool writeFailing_ = false;
  bool readOnly_ = false;
  std::string whyReadOnly_;
  // Keys as last read or written here; nullopt: known to be absent. Hashed, as scripts read a
  // few keys every frame; looked up by the caller's view without making a string.
  struct KeyHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view key) const noexcept { return std::hash<std::string_view>{}(key); }
  };
  mutable std::unordered_map<std::string, std::optional<Entry>, KeyHash, std::equal_to<>> cache_;
  long long seenVersion_ = -1;  // data_version when cache_ was last known good
};

}  // namespace tw
