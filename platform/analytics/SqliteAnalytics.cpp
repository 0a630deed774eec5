/*
 * Stores each event as one row of an SQLite table and keeps named timers in memory. The add
 * methods flatten their arguments into a list of strings for record(), which stamps the game and
 * wall time and inserts the row with the list as a JSON array. readAll() reverses this for both
 * the open database and a file read without a world. Timers never touch the database: a measured
 * time reaches an event only when a caller passes it to addAdEvent().
 */
#include "platform/analytics/SqliteAnalytics.hpp"

#include <sqlite3.h>

#include <cmath>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/core/Log.hpp"
#include "engine/core/World.hpp"
#include "engine/prefs/SqliteRecordFile.hpp"

namespace tw {

namespace {

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS events ("
    " id INTEGER PRIMARY KEY AUTOINCREMENT, game_time REAL NOT NULL, wall_time TEXT NOT NULL,"
    " kind TEXT NOT NULL, fields TEXT NOT NULL)";

// Ordering by id gives the order of insertion, which is what makes the list oldest first. A failed
// prepare leaves no statement behind, so throwing there needs no finalize.
std::vector<AnalyticsEvent> readAll(sqlite3* db) {
  std::vector<AnalyticsEvent> out;
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(db, "SELECT game_time, wall_time, kind, fields FROM events ORDER BY id", -1, &st, nullptr) !=
      SQLITE_OK)
    throw std::runtime_error(sqlite3_errmsg(db));
  while (sqlite3_step(st) == SQLITE_ROW) {
    AnalyticsEvent e;
    e.gameTime = sqlite3_column_double(st, 0);
    // These reads rely on the NOT NULL columns of kSchema, since a std::string cannot be built
    // from a null pointer.
    e.wallTime = reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
    e.kind = reinterpret_cast<const char*>(sqlite3_column_text(st, 2));
    // With exceptions turned off, malformed JSON parses to a discarded value that is not an array.
    // Such a row still yields its event, with no fields; array elements that are not strings are
    // dropped.
    const auto fields =
        nlohmann::json::parse(reinterpret_cast<const char*>(sqlite3_column_text(st, 3)), nullptr, false);
    if (fields.is_array())
      for (const auto& f : fields)
        if (f.is_string()) e.fields.push_back(f.get<std::string>());
    out.push_back(std::move(e));
  }
  sqlite3_finalize(st);
  return out;
}

}  // namespace

SqliteAnalytics::SqliteAnalytics(World& world, const std::filesystem::path& file)
    : world_(&world),
      db_(SqliteRecordFile::open(file, kSchema, "analytics", "events", SqliteRecordFile::Appends::Often)) {}

SqliteAnalytics::~SqliteAnalytics() { SqliteRecordFile::close(db_); }

std::vector<AnalyticsEvent> SqliteAnalytics::readFile(const std::filesystem::path& file) {
  return SqliteRecordFile::read(file, readAll, std::vector<AnalyticsEvent>{});
}

void SqliteAnalytics::initialize() { initialized_ = true; }

double SqliteAnalytics::realNow() const { return world_->time().realtimeSinceStartup; }

void SqliteAnalytics::record(const std::string& kind, const std::vector<std::string>& fields) {
  // Must come before the insert, and runs once per object because the flag then stays set.
  if (!throughWal_) {
    SqliteRecordFile::appendThroughWal(db_);
    throughWal_ = true;
  }
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(db_, "INSERT INTO events (game_time, wall_time, kind, fields) VALUES (?, ?, ?, ?)", -1, &st,
                         nullptr) != SQLITE_OK) {
    Debug::LogWarning(std::string("analytics: cannot record an event: ") + sqlite3_errmsg(db_));
    return;
  }
  const std::string wall = world_->now().format("yyyy-MM-ddTHH:mm:ss");
  // The fields "start", "w1" and "" are stored as ["start","w1",""], so empty fields keep their
  // position.
  const std::string json = nlohmann::json(fields).dump();
  sqlite3_bind_double(st, 1, world_->time().time);
  sqlite3_bind_text(st, 2, wall.c_str(), -1, SQLITE_TRANSIENT);
  sqlite3_bind_text(st, 3, kind.c_str(), -1, SQLITE_TRANSIENT);
  sqlite3_bind_text(st, 4, json.c_str(), -1, SQLITE_TRANSIENT);
  // A failed insert is only logged: the event is lost and the caller carries on. The statement is
  // finalized either way.
  if (sqlite3_step(st) != SQLITE_DONE)
    Debug::LogWarning(std::string("analytics: cannot record an event: ") + sqlite3_errmsg(db_));
  sqlite3_finalize(st);
}

void SqliteAnalytics::addProgressionEvent(ProgressionStatus status, const std::string& p1, const std::string& p2) {
  record("progression", {progressionStatusName(status), p1, p2});
}

void SqliteAnalytics::addAdEvent(AdAction action, AdType type, const std::string& network, const std::string& placement,
                                 std::optional<std::int64_t> durationMs) {
  // Fields are told apart by position alone, so the optional duration goes last: an ad event has
  // four fields, or five when it was timed.
  std::vector<std::string> f{adActionName(action), adTypeName(type), network, placement};
  if (durationMs) f.push_back(std::to_string(*durationMs));
  record("ad", f);
}

void SqliteAnalytics::addDesignEvent(const std::string& eventId) { record("design", {eventId}); }

// Starting a name that already exists replaces its timer and drops the time gathered so far.
void SqliteAnalytics::startTimer(const std::string& name) { timers_[name] = Timer{0.0, realNow(), true}; }

void SqliteAnalytics::pauseTimer(const std::string& name) {
  auto it = timers_.find(name);
  if (it == timers_.end() || !it->second.running) return;
  // Folds the stretch since the last start or resume into the total, so the pause itself is not
  // counted.
  it->second.accumulated += realNow() - it->second.since;
  it->second.running = false;
}

void SqliteAnalytics::resumeTimer(const std::string& name) {
  auto it = timers_.find(name);
  // A running timer is left alone, because moving its start forward would lose the current
  // stretch.
  if (it == timers_.end() || it->second.running) return;
  it->second.since = realNow();
  it->second.running = true;
}

std::int64_t SqliteAnalytics::stopTimer(const std::string& name) {
  auto it = timers_.find(name);
  if (it == timers_.end()) return 0;
  double s = it->second.accumulated;
  if (it->second.running) s += realNow() - it->second.since;
  timers_.erase(it);
  return std::llround(s * 1000.0);
}

bool SqliteAnalytics::isTimerRunning(const std::string& name) const {
  auto it = timers_.find(name);
  return it != timers_.end() && it->second.running;
}

std::vector<AnalyticsEvent> SqliteAnalytics::events() const { return readAll(db_); }

}  // namespace tw
