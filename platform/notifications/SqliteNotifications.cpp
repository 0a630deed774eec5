/*
 * Keeps scheduled notifications as rows of an SQLite table. schedule() turns a delay into a due
 * time on the world's clock and inserts a row, initialize() empties the table, and readAll()
 * serves both pending() and readFile(). Nothing here removes a row when its due time passes, so it
 * stays listed until the next initialize(). Anything scheduled before initialize() is cancelled by
 * it, so that call belongs first.
 */
#include "platform/notifications/SqliteNotifications.hpp"

#include <sqlite3.h>

#include <stdexcept>

#include "engine/core/Log.hpp"
#include "engine/core/WorldService.hpp"
#include "engine/prefs/SqliteRecordFile.hpp"

namespace tw {

namespace {

// The due time is kept as text of fixed width with the largest unit first, so sorting it as text
// also sorts it by time: T09:05:00 comes before T10:00:00.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS notifications ("
    " id INTEGER PRIMARY KEY AUTOINCREMENT, due TEXT NOT NULL, title TEXT NOT NULL, body TEXT NOT NULL,"
    " small_icon TEXT NOT NULL, large_icon TEXT NOT NULL, custom_data TEXT NOT NULL)";

bool exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

// Copies the text at once, since SQLite's pointer is valid only until the statement steps on or is
// finalized. A null column becomes an empty string.
std::string column(sqlite3_stmt* st, int i) {
  const unsigned char* t = sqlite3_column_text(st, i);
  return t ? reinterpret_cast<const char*>(t) : "";
}

// Soonest first; notifications due in the same second keep the order in which they were scheduled,
// through the id.
std::vector<PendingNotification> readAll(sqlite3* db) {
  std::vector<PendingNotification> out;
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(db,
                         "SELECT due, title, body, small_icon, large_icon, custom_data FROM notifications"
                         " ORDER BY due, id",
                         -1, &st, nullptr) != SQLITE_OK)
    throw std::runtime_error(sqlite3_errmsg(db));
  while (sqlite3_step(st) == SQLITE_ROW)
    out.push_back({column(st, 0), column(st, 1), column(st, 2), column(st, 3), column(st, 4), column(st, 5)});
  sqlite3_finalize(st);
  return out;
}

}  // namespace

SqliteNotifications::SqliteNotifications(World& world, const std::filesystem::path& file)
    : world_(&world), db_(SqliteRecordFile::open(file, kSchema, "notifications", "notifications")) {}

SqliteNotifications::~SqliteNotifications() { SqliteRecordFile::close(db_); }

std::vector<PendingNotification> SqliteNotifications::readFile(const std::filesystem::path& file) {
  return SqliteRecordFile::read(file, readAll, std::vector<PendingNotification>{});
}

void SqliteNotifications::initialize() {
  // The WHERE clause turns off SQLite's truncation of the whole table, which rewrites and syncs
  // its pages even when nothing is pending: so the app's start, with nothing pending, writes nothing.
  if (!exec(db_, "DELETE FROM notifications WHERE id IS NOT NULL"))
    Debug::LogWarning(std::string("notifications: cannot cancel pending ones: ") + sqlite3_errmsg(db_));
}

void SqliteNotifications::schedule(const std::string& title, const std::string& body, double delaySeconds,
                                   const std::string& smallIcon, const std::string& largeIcon,
                                   const std::string& customData) {
  // The delay is resolved to a clock time now, in whole seconds: 5400 seconds from 10:00:00 is
  // stored as 11:30:00. A later change of the world's clock does not move it.
  const std::string due = world_->now().addSeconds(delaySeconds).format("yyyy-MM-ddTHH:mm:ss");
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(db_,
                         "INSERT INTO notifications (due, title, body, small_icon, large_icon, custom_data)"
                         " VALUES (?, ?, ?, ?, ?, ?)",
                         -1, &st, nullptr) != SQLITE_OK) {
    Debug::LogWarning(std::string("notifications: cannot schedule: ") + sqlite3_errmsg(db_));
    return;
  }
  // The order must match the column list of the INSERT, because values are bound by position
  // alone. A new column needs a change in the statement, this array and the loop's count.
  const std::string* values[] = {&due, &title, &body, &smallIcon, &largeIcon, &customData};
  // SQLite numbers parameters from 1, hence i + 1. SQLITE_TRANSIENT makes it take its own copy of
  // each text.
  for (int i = 0; i < 6; ++i) sqlite3_bind_text(st, i + 1, values[i]->c_str(), -1, SQLITE_TRANSIENT);
  // A failure is only logged, so the caller is not told that the notification was not kept.
  if (sqlite3_step(st) != SQLITE_DONE)
    Debug::LogWarning(std::string("notifications: cannot schedule: ") + sqlite3_errmsg(db_));
  sqlite3_finalize(st);
}

// Throws if the table cannot be queried, unlike initialize() and schedule(), which log a warning
// and return.
std::vector<PendingNotification> SqliteNotifications::pending() const { return readAll(db_); }

LocalNotifications& notificationsOf(World& world) {
  return WorldService<LocalNotifications>::of(world, "notifications (installNotifications)");
}

void installNotifications(World& world, std::unique_ptr<LocalNotifications> notifications) {
  WorldService<LocalNotifications>::install(world, std::move(notifications));
}

}  // namespace tw
