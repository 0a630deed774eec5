/*
 * Writes analytics events to SQLite files in the temporary folder and reads them back after a
 * normal close, a killed process and a run that recorded nothing. The inner blocks matter: leaving
 * one destroys the recorder and closes its file, and only then is the file at rest examined. File
 * names carry the process id and old files are removed first, so earlier runs cannot add events.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/core/World.hpp"
#include "platform/analytics/SqliteAnalytics.hpp"

namespace tw {
namespace {

void run(World& w, double seconds) {
  for (int i = 0, n = static_cast<int>(std::lround(seconds * 60.0)); i < n; ++i) w.step(1.0f / 60.0f);
}

TEST(SqliteAnalytics, EventsAreStoredWithGameAndWallTimeAndReadBackInOrder) {
  const auto file = std::filesystem::temp_directory_path() / ("tw-an-" + std::to_string(::getpid()) + ".sqlite");
  std::filesystem::remove(file);
  {
    World w;
    LocalDateTime start;
    LocalDateTime::parse("2026-05-03T15:30:00", start);
    w.setClock(Clock(start));
    SqliteAnalytics a(w, file);
    a.initialize();
    run(w, 1.5);
    a.addAdEvent(AdAction::Show, AdType::Interstitial, "applovin", "interstitial");
    a.addProgressionEvent(ProgressionStatus::Start, "1.0.0", "INTER_NoFill");
    run(w, 1.0);
    a.addAdEvent(AdAction::Show, AdType::RewardedVideo, "applovin", "rewarded", 5000);
    a.addDesignEvent("URL_CLICK");
  }
  const auto events = SqliteAnalytics::readFile(file);
  ASSERT_EQ(events.size(), 4u);
  EXPECT_NEAR(events[0].gameTime, 1.5, 1e-3);
  // The start plus 1.5 s is 15:30:01.5, and the fraction is cut, not rounded up.
  EXPECT_EQ(events[0].wallTime, "2026-05-03T15:30:01");
  EXPECT_EQ(events[0].kind, "ad");
  EXPECT_EQ(events[0].fields, (std::vector<std::string>{"show", "interstitial", "applovin", "interstitial"}));
  EXPECT_EQ(events[1].kind, "progression");
  EXPECT_EQ(events[1].fields, (std::vector<std::string>{"start", "1.0.0", "INTER_NoFill"}));
  // The optional amount is appended as text; the first ad event gave none and has four fields.
  EXPECT_EQ(events[2].fields.back(), "5000");
  EXPECT_EQ(events[3].kind, "design");
  std::filesystem::remove(file);
}

// The journal mode of a closed record file, as a reader finds it.
std::string journalModeOf(const std::filesystem::path& file) {
  sqlite3* db = nullptr;
  std::string mode;
  // Opened read-only so that asking cannot change the file. If opening fails, the mode stays
  // empty.
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK)
    sqlite3_exec(
        db, "PRAGMA journal_mode",
        [](void* out, int, char** values, char**) {
          *static_cast<std::string*>(out) = values[0] ? values[0] : "";
          // A non-zero result would make sqlite3_exec abort.
          return 0;
        },
        &mode, nullptr);
  // Also needed after a failed open, which usually still allocates a handle; null is harmless.
  sqlite3_close(db);
  return mode;
}

TEST(SqliteAnalytics, EveryEventOutlivesAKilledAppAndAClosedFileNeedsNothingBesideIt) {
  const auto file = std::filesystem::temp_directory_path() / ("tw-an-kill-" + std::to_string(::getpid()) + ".sqlite");
  std::filesystem::remove(file);
  // Forked before a recorder exists, because an SQLite connection must not be carried across a
  // fork.
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    World w;
    SqliteAnalytics a(w, file);
    for (int i = 0; i < 30; ++i) a.addDesignEvent("EVENT_" + std::to_string(i));
    // SIGKILL cannot be caught and runs no destructors, so the events count only if each was
    // already written when its call returned.
    raise(SIGKILL);
    _exit(4);  // not reached
  }
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  // Tells the kill apart from an ordinary exit of the child.
  ASSERT_TRUE(WIFSIGNALED(status));
  auto events = SqliteAnalytics::readFile(file);
  ASSERT_EQ(events.size(), 30u);
  EXPECT_EQ(events.back().fields, (std::vector<std::string>{"EVENT_29"}));

  {  // the next run appends and closes properly
    World w;
    // The temporary recorder is destroyed at the end of this statement, which closes the file.
    SqliteAnalytics(w, file).addDesignEvent("AFTER");
  }
  EXPECT_EQ(SqliteAnalytics::readFile(file).size(), 31u);
  // A rollback journal at rest, and no WAL or shared-memory file: a folder that cannot be
  // written still reads.
  EXPECT_EQ(journalModeOf(file), "delete");
  EXPECT_FALSE(std::filesystem::exists(file.string() + "-wal"));
  EXPECT_FALSE(std::filesystem::exists(file.string() + "-shm"));
  std::filesystem::remove(file);
}

std::string bytesOf(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(SqliteAnalytics, ARunThatRecordsNothingLeavesTheFileAsItWas) {
  const auto file = std::filesystem::temp_directory_path() / ("tw-an-idle-" + std::to_string(::getpid()) + ".sqlite");
  std::filesystem::remove(file);
  {
    World w;
    SqliteAnalytics(w, file).addDesignEvent("FIRST");
  }
  const std::string before = bytesOf(file);
  {
    World w;
    SqliteAnalytics a(w, file);
    // Opening alone must not switch to WAL, since that mode is stored in the file's header and
    // would change its bytes. The first event makes the switch.
    EXPECT_FALSE(std::filesystem::exists(file.string() + "-wal"));  // still its rollback journal
  }
  EXPECT_EQ(bytesOf(file), before);
  {  // and the next events go through the WAL as before, read back after the first
    World w;
    SqliteAnalytics a(w, file);
    a.addDesignEvent("SECOND");
    EXPECT_TRUE(std::filesystem::exists(file.string() + "-wal"));
  }
  const auto events = SqliteAnalytics::readFile(file);
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[1].fields, (std::vector<std::string>{"SECOND"}));
  EXPECT_EQ(journalModeOf(file), "delete");
  std::filesystem::remove(file);
}

TEST(SqliteAnalytics, TimersCountOnlyWhileRunning) {
  World w;
  SqliteAnalytics a(w, {});
  a.startTimer("video");
  run(w, 2.0);
  a.pauseTimer("video");
  EXPECT_FALSE(a.isTimerRunning("video"));
  run(w, 3.0);
  a.resumeTimer("video");
  run(w, 1.0);
  // 2 s before the pause and 1 s after it make 3000 ms; the paused 3 s are left out. The tolerance
  // is slightly more than one frame.
  EXPECT_NEAR(static_cast<double>(a.stopTimer("video")), 3000.0, 20.0);
  EXPECT_EQ(a.stopTimer("video"), 0);  // stopped timers are gone
}

}  // namespace
}  // namespace tw
