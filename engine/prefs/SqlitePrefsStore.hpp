#pragma once

#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/prefs/PrefsStore.hpp"

struct sqlite3;
struct sqlite3_stmt;

namespace tw {

// The prefs store kept as DIR/prefs.sqlite. Every put/remove is its own committed transaction, so
// what a call wrote survives the process being killed right after it returns.
class SqlitePrefsStore final : public PrefsStore {
 public:
  static constexpr const char* kFileName = "prefs.sqlite";

  // Never fails: a damaged store file is moved aside (DIR/prefs.sqlite.damaged-N) and the store
  // starts empty; a sound file that cannot be written is used read-only (one warning); if no file
  // can be used at all the app runs on a MemoryPrefsStore. Each is logged.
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

  [[nodiscard]] const std::filesystem::path& path() const { return path_; }
  // True when the last put or remove could not be written (disk full, file gone, read-only); it
  // was logged.
  [[nodiscard]] bool lastWriteFailed() const;
  // A sound store file this process may only read: reads work, every write fails.
  [[nodiscard]] bool readOnly() const { return readOnly_; }

 private:
  SqlitePrefsStore(std::filesystem::path path, sqlite3* db);
  bool prepare(std::string* error);
  // Logs a failed write once per run of failures, so a full disk does not flood the log.
  void reportWrite(int rc, const char* verb, std::string_view key);

  std::filesystem::path path_;
  sqlite3* db_ = nullptr;
  // Prepared once: a write then costs one step, not a parse.
  sqlite3_stmt* get_ = nullptr;
  sqlite3_stmt* put_ = nullptr;
  sqlite3_stmt* remove_ = nullptr;
  sqlite3_stmt* all_ = nullptr;
  mutable std::mutex mu_;  // the statements are shared state
  bool writeFailing_ = false;
  bool readOnly_ = false;
};

}  // namespace tw
