/*
 * Keeps painted marks in marks.json and a tap count in probe.sqlite, both in one folder.
 * Construction loads both; after that addMark changes only memory, and commitTap rewrites the
 * whole list and raises the count. Parse and SQLite errors land in error_, where a later one
 * replaces an earlier.
 */
#include "web/probe/ProbeStore.hpp"

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "web/runtime/WebRuntime.hpp"

ProbeStore::ProbeStore(std::string folder) : folder_(std::move(folder)) {
  std::error_code ec;
  std::filesystem::create_directories(folder_, ec);
  readMarks();
  openDatabase();
}

ProbeStore::~ProbeStore() { sqlite3_close(db_); }

void ProbeStore::openDatabase() {
  const std::string path = folder_ + "/probe.sqlite";
  if (sqlite3_open(path.c_str(), &db_) != SQLITE_OK ||
      sqlite3_exec(db_, "CREATE TABLE IF NOT EXISTS counts (name TEXT PRIMARY KEY, value INTEGER)", nullptr, nullptr,
                   nullptr) != SQLITE_OK) {
    error_ = std::string("sqlite: ") + sqlite3_errmsg(db_);
    return;
  }
  sqlite3_stmt* read = nullptr;
  sqlite3_prepare_v2(db_, "SELECT value FROM counts WHERE name = 'taps'", -1, &read, nullptr);
  if (sqlite3_step(read) == SQLITE_ROW) taps_ = sqlite3_column_int(read, 0);
  sqlite3_finalize(read);
}

void ProbeStore::readMarks() {
  std::ifstream in(folder_ + "/marks.json");
  if (!in) return;
  // The false turns parse exceptions off: malformed text gives a discarded value, which fails the
  // array check below.
  const auto json = nlohmann::json::parse(in, nullptr, false);
  if (!json.is_array()) {
    error_ = "marks.json: not a list";
    return;
  }
  for (const auto& m : json) marks_.push_back({m.at(0).get<float>(), m.at(1).get<float>()});
  restored_ = static_cast<int>(marks_.size());
}

void ProbeStore::writeMarks() {
  auto json = nlohmann::json::array();
  for (const Mark& m : marks_) json.push_back({m.x, m.y});
  const std::string path = folder_ + "/marks.json";
  // The unnamed stream is destroyed as this statement ends, so the file is closed before the
  // rename replaces the old list.
  std::ofstream(path + ".tmp") << json.dump();
  std::filesystem::rename(path + ".tmp", path);
}

void ProbeStore::commitTap() {
  writeMarks();
  // The first tap inserts 1; a stored 4 becomes 5, and RETURNING hands back the new value without
  // a second query.
  const char* upsert =
      "INSERT INTO counts VALUES ('taps', 1) ON CONFLICT(name) DO UPDATE SET value = value + 1 RETURNING value";
  sqlite3_stmt* statement = nullptr;
  if (db_ != nullptr && sqlite3_prepare_v2(db_, upsert, -1, &statement, nullptr) == SQLITE_OK &&
      sqlite3_step(statement) == SQLITE_ROW) {
    taps_ = sqlite3_column_int(statement, 0);
  } else {
    error_ = std::string("sqlite: ") + sqlite3_errmsg(db_);
  }
  sqlite3_finalize(statement);
  tintwhirl_persist();
}
