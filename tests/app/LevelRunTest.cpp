// The level game played by the real executable, headless.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <nlohmann/json.hpp>
#include <regex>
#include <thread>

#include "tests/support/RunApp.hpp"
#include "tests/support/ShippedCourses.hpp"

namespace tw::test {
namespace {

// The fixed wall clock that runs are started with, so that stored dates don't depend on the day
// the tests run. The spaces at both ends let it be spliced between other options.
const std::string kClock = " --now 2026-05-03T15:30:00 ";

// Reads one key straight from the store a finished run left behind. A missing key comes back as
// "", which fails an equality check against a value and makes std::stoi throw.
std::string pref(const TempDir& dir, const std::string& key) { return storeValue(dir.path(), key).value_or(""); }

// Seeds the store through the executable's own prefs command, so it must come before the run that
// plays the level. The ASSERT needs a void function and, on failure, leaves only this helper, not
// the calling test.
void setLevel(const TempDir& dir, int level) {
  ASSERT_EQ(runApp("prefs --data-dir " + dir.str() + " set LEVEL_INDEX int " + std::to_string(level)).status, 0);
}

TEST(LevelRun, AFreshInstallWithTheAutopilotGetsPastLevelOneWithin70Seconds) {
  TempDir dir;
  const RunResult r = runApp("--scene levels --headless --autoplay --seconds 70" + kClock + "--data-dir " + dir.str());
  ASSERT_EQ(r.status, 0) << r.output;
  // At least 2 rather than exactly 2: no level limit is given, so the autopilot may complete more
  // levels in the 70 seconds.
  EXPECT_GE(std::stoi(pref(dir, "LEVEL_INDEX")), 2);
  // The day after the one in kClock, month first: 2026-05-03 gives 05/04/2026.
  EXPECT_EQ(pref(dir, "CURRENT_DATE"), "05/04/2026");
  EXPECT_NE(r.output.find("[info] autoplay: level 1 completed in"), std::string::npos) << r.output;
}

TEST(LevelRun, CompletingLevelSevenBanksItsKeys) {
  TempDir dir;
  setLevel(dir, 7);
  // Stopping after one completion is what lets LEVEL_INDEX be checked as exactly 8 below.
  const RunResult r = runApp("--scene levels --headless --autoplay --autoplay-levels 1 --seconds 70" + kClock +
                             "--data-dir " + dir.str());
  ASSERT_EQ(r.status, 0) << r.output;
  EXPECT_EQ(pref(dir, "LAST_PLAYED_LEVEL_LENGTH_7"), "0");
  EXPECT_EQ(pref(dir, "LEVEL_LENGTH_7"), "1");
  EXPECT_EQ(pref(dir, "LEVEL_INDEX"), "8");
}

TEST(LevelRun, RetryMidLevelKeepsTheLevelAndBanksNothing) {
  TempDir dir;  // level 1 needs the player, so nothing completes by itself meanwhile
  writeFile(dir / "script.json", R"([{"t": 3.0, "type": "click", "object": "RetryButton"},
                                       {"t": 6.0, "type": "click", "object": "RetryButton"}])");
  const auto dump = dir / "dump.json";
  const RunResult r = runApp("--scene levels --headless --seconds 8" + kClock + "--data-dir " + dir.str() +
                             " --script " + (dir / "script.json").string() + " --dump-state " + dump.string());
  ASSERT_EQ(r.status, 0) << r.output;
  // Shows that both clicks found their button; without this the test would also pass if no retry
  // had happened.
  EXPECT_EQ(r.output.find("no active button"), std::string::npos) << r.output;
  EXPECT_EQ(runApp("prefs --data-dir " + dir.str() + " get LEVEL_INDEX").status, 1);  // still the default 1
  EXPECT_EQ(runApp("prefs --data-dir " + dir.str() + " get COIN_SCORE").status, 1);   // never banked
  EXPECT_EQ(runApp("prefs --data-dir " + dir.str() + " get LEVEL_LENGTH_1").status, 1);
  // One course under the holder, restarted 2 s ago: its marbles are back near their start.
  const auto doc = nlohmann::json::parse(readFile(dump));
  // Stays 0 if the holder is absent, so the check for 1 catches a missing course as well as an old
  // one left beside its replacement.
  int courses = 0;
  for (const auto& o : doc["objects"])
    if (o["name"] == "AllObjectSet") courses = static_cast<int>(o["children"].size());
  EXPECT_EQ(courses, 1);
}

TEST(LevelRun, TheTutorialIsWonByTheFirstDragEitherWayAtAnyTime) {
  struct Case {
    double t;
    int dx;
  };
  // Early, later and late drags, to the right and to the left. The last is released at 7.4 s,
  // which leaves 8.6 s of the 16 s run for the win to be stored.
  for (const Case c : {Case{0.5, 120}, Case{3.0, 120}, Case{3.0, -160}, Case{7.2, 90}}) {
    TempDir dir;
    const double t = c.t;
    writeFile(dir / "script.json",
              nlohmann::json::array({
                                        {{"t", t}, {"type", "down"}, {"x", 540}, {"y", 600}},
                                        {{"t", t + 0.1}, {"type", "move"}, {"x", 540 + c.dx}, {"y", 600}},
                                        {{"t", t + 0.2}, {"type", "up"}, {"x", 540 + c.dx}, {"y", 600}},
                                    })
                  .dump());
    const RunResult r = runApp("--scene levels --headless --seconds 16" + kClock + "--data-dir " + dir.str() +
                               " --script " + (dir / "script.json").string());
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_GE(std::stoi(pref(dir, "LEVEL_INDEX")), 2) << "a drag of " << c.dx << " px at " << c.t << " s";
  }
}

TEST(LevelRun, AFreshInstallPlaysTheWholeListIntoTheSecondRoundBankingTheFrisbeeCoins) {
  // The whole list, then the first two courses again; each course's own case is in
  // CourseListTest. Game time is bounded: at most a minute a course.
  const int n = static_cast<int>(shippedCourses().size());
  TempDir dir;
  const RunResult r = runApp("--scene levels --headless --autoplay --autoplay-levels " + std::to_string(n + 2) +
                             " --seconds " + std::to_string(60 * (n + 2)) + kClock + "--data-dir " + dir.str());
  ASSERT_EQ(r.status, 0) << r.output;
  // A fresh store starts at level 1, so n + 2 completions leave n + 3.
  EXPECT_EQ(pref(dir, "LEVEL_INDEX"), std::to_string(n + 3)) << r.output;
  EXPECT_EQ(r.output.find("retrying"), std::string::npos) << r.output;
  // The two frisbee courses pay their names' values when banked; nothing else pays.
  const int first = std::min(levelOf("frisbee_right"), levelOf("frisbee_left"));
  const int second = std::max(levelOf("frisbee_right"), levelOf("frisbee_left"));
  ASSERT_GT(first, 0);
  // The match holds iterators into r.output and is overwritten by the second search, so the first
  // result is checked before searching again.
  std::smatch m;
  ASSERT_TRUE(std::regex_search(
      r.output, m, std::regex("level " + std::to_string(first) + " completed in [0-9.]+ s, banked coins (\\d+)")));
  // The logged figure is the running total: 25 or 50 after the first course, depending on which it
  // is, and 25 + 50 = 75 after the second.
  EXPECT_EQ(m[1], first == levelOf("frisbee_right") ? "25" : "50");
  ASSERT_TRUE(std::regex_search(
      r.output, m, std::regex("level " + std::to_string(second) + " completed in [0-9.]+ s, banked coins (\\d+)")));
  EXPECT_EQ(m[1], "75");
  EXPECT_EQ(pref(dir, "COIN_SCORE"), "75");
  EXPECT_NE(r.output.find("level " + std::to_string(n + 2) + " completed"), std::string::npos);
}

// A phone has no mouse: a one-finger drag must steer exactly as the same drag of the mouse does.
TEST(LevelRun, AOneFingerDragSteersAsTheMouseDragDoes) {
  // The same drag as mouse events and as touches, with equal times and positions, then no input at
  // all as the control. The empty touch list at 1.6 s lifts the finger.
  const char* scripts[] = {
      R"([{"t": 1.0, "type": "down", "x": 200, "y": 300}, {"t": 1.2, "type": "move", "x": 120, "y": 300},
          {"t": 1.4, "type": "move", "x": 60, "y": 310}, {"t": 1.6, "type": "up", "x": 60, "y": 310}])",
      R"([{"t": 1.0, "type": "touches", "touches": [[200, 300]]},
          {"t": 1.2, "type": "touches", "touches": [[120, 300]]},
          {"t": 1.4, "type": "touches", "touches": [[60, 310]]}, {"t": 1.6, "type": "touches", "touches": []}])",
      "[]",
  };
  std::string dumps[3];
  for (int i = 0; i < 3; ++i) {
    TempDir dir;
    writeFile(dir / "script.json", scripts[i]);
    const RunResult r =
        runApp("--headless --seconds 2 --scene levels" + kClock + "--data-dir " + dir.str() + " --script " +
               (dir / "script.json").string() + " --dump-state " + (dir / "dump.json").string());
    ASSERT_EQ(r.status, 0) << r.output;
    dumps[i] = readFile(dir / "dump.json");
  }
  // Comparing inside EXPECT_TRUE keeps a failure from printing two whole state dumps.
  EXPECT_TRUE(dumps[0] == dumps[1]) << "the finger steered differently from the mouse";
  // Without this control, a game that ignored both kinds of input would pass the comparison above.
  EXPECT_FALSE(dumps[0] == dumps[2]) << "the drag did not steer at all";
}

TEST(LevelRun, TheLevelNumberHoldsAtItsLargestAndAStoredLevelBelowOneIsPlayedAsOne) {
  {
    TempDir dir;
    // The largest 32-bit int, where adding one would overflow. Two completions check that the
    // level is still playable after the first one has left the number where it was.
    setLevel(dir, 2147483647);
    const RunResult r = runApp("--headless --autoplay --autoplay-levels 2 --scene levels --seconds 150" + kClock +
                               "--data-dir " + dir.str());
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(r.output.find("[error]"), std::string::npos) << r.output;
    EXPECT_EQ(pref(dir, "LEVEL_INDEX"), "2147483647");
  }
  for (const int bad : {0, INT_MIN}) {
    TempDir dir;
    setLevel(dir, bad);
    const RunResult r = runApp("--headless --autoplay --autoplay-levels 1 --scene levels --seconds 70" + kClock +
                               "--data-dir " + dir.str());
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(r.output.find("[error]"), std::string::npos) << r.output;
    int warnings = 0;
    // Counts occurrences: each search starts one character past the previous hit, and npos ends
    // the loop. Exactly one is expected, so a warning repeated during the run fails too.
    for (std::size_t p = 0; (p = r.output.find("[warning] LEVEL_INDEX", p)) != std::string::npos; ++p) ++warnings;
    EXPECT_EQ(warnings, 1) << r.output;
    // Played as level 1, so its one completion stores 2 whatever the bad value was.
    EXPECT_EQ(pref(dir, "LEVEL_INDEX"), "2");
  }
}

TEST(LevelRun, TwoAutoplayedRunsEndInTheSameStateToTheLastBit) {
  std::string dumps[2];
  for (int i = 0; i < 2; ++i) {
    TempDir dir;
    setLevel(dir, levelOf("ten_marbles"));  // it and the three courses after it are all marbles
    const auto dump = dir / "dump.json";
    // Seed, clock and starting level are the same for both runs, while each has its own fresh data
    // directory.
    ASSERT_EQ(runApp("--scene levels --headless --autoplay --seconds 40 --seed 11" + kClock + "--data-dir " +
                     dir.str() + " --dump-state " + dump.string())
                  .status,
              0);
    dumps[i] = readFile(dump);
  }
  // Makes sure the dumps hold marbles, since two dumps without any could match without proving
  // anything about their motion.
  EXPECT_NE(dumps[0].find("Marble_"), std::string::npos);
  EXPECT_EQ(dumps[0], dumps[1]);
}

TEST(LevelRun, AValueWrittenSurvivesSigkillRightAfterTheWrite) {
  // The completion of level 1 writes LEVEL_INDEX = 2; the autopilot logs its summary line in the
  // frame after. Kill the process the moment that line shows in the log.
  TempDir dir;
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    const std::string data = dir.str();
    // The child's standard output is discarded; the parent follows the run through log.txt in the
    // data directory instead.
    freopen("/dev/null", "w", stdout);
    // The run is far longer than the parent's 60 s wait, so that the kill ends it rather than its
    // own time limit. Each argument is passed separately here, so kClock with its spaces can't be
    // used.
    execl(TW_EXE, TW_EXE, "--scene", "levels", "--headless", "--autoplay", "--seconds", "100000", "--now",
          "2026-05-03T15:30:00", "--data-dir", data.c_str(), static_cast<char*>(nullptr));
    // Reached only if execl fails. _exit skips the exit handlers and buffered output the child
    // copied from the test process.
    _exit(127);
  }
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  bool seen = false;
  while (!seen && std::chrono::steady_clock::now() < deadline) {
    seen = readFile(dir / "log.txt").find("autoplay: level 1 completed") != std::string::npos;
    if (!seen) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // SIGKILL can't be caught, so nothing can be saved on the way out. It is sent, and the child
  // reaped, before the ASSERT on seen, so that a timeout leaves no process running.
  kill(pid, SIGKILL);
  int status = 0;
  waitpid(pid, &status, 0);
  ASSERT_TRUE(seen);
  // Confirms that the signal ended the process; a normal exit could have written the store while
  // shutting down.
  EXPECT_TRUE(WIFSIGNALED(status));
  EXPECT_GE(std::stoi(pref(dir, "LEVEL_INDEX")), 2);
}

}  // namespace
}  // namespace tw::test
