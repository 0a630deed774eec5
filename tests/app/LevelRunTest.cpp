// The level game played by the real executable, headless.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <nlohmann/json.hpp>
#include <thread>

#include "tests/support/RunApp.hpp"

namespace tw::test {
namespace {

const std::string kClock = " --now 2026-05-03T15:30:00 ";

std::string pref(const TempDir& dir, const std::string& key) { return storeValue(dir.path(), key).value_or(""); }

void setLevel(const TempDir& dir, int level) {
  ASSERT_EQ(runApp("prefs --data-dir " + dir.str() + " set LEVEL_INDEX int " + std::to_string(level)).status, 0);
}

TEST(LevelRun, AFreshInstallWithTheAutopilotGetsPastLevelOneWithin70Seconds) {
  TempDir dir;
  const RunResult r = runApp("--scene levels --headless --autoplay --seconds 70" + kClock + "--data-dir " + dir.str());
  ASSERT_EQ(r.status, 0) << r.output;
  EXPECT_GE(std::stoi(pref(dir, "LEVEL_INDEX")), 2);
  EXPECT_EQ(pref(dir, "CURRENT_DATE"), "05/04/2026");
  EXPECT_NE(r.output.find("[info] autoplay: level 1 completed in"), std::string::npos) << r.output;
}

TEST(LevelRun, CompletingLevelSevenBanksItsKeys) {
  TempDir dir;
  setLevel(dir, 7);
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
  EXPECT_EQ(r.output.find("no active button"), std::string::npos) << r.output;
  EXPECT_EQ(runApp("prefs --data-dir " + dir.str() + " get LEVEL_INDEX").status, 1);  // still the default 1
  EXPECT_EQ(runApp("prefs --data-dir " + dir.str() + " get COIN_SCORE").status, 1);   // never banked
  EXPECT_EQ(runApp("prefs --data-dir " + dir.str() + " get LEVEL_LENGTH_1").status, 1);
  // One course under the holder, restarted 2 s ago: its marbles are back near their start.
  const auto doc = nlohmann::json::parse(readFile(dump));
  int courses = 0;
  for (const auto& o : doc["objects"])
    if (o["name"] == "AllObjectSet") courses = static_cast<int>(o["children"].size());
  EXPECT_EQ(courses, 1);
}

TEST(LevelRun, EveryShippedCourseCompletesWithin60Seconds) {
  // The first nine levels play the nine courses in list order. The gate courses need the
  // player; the others sort themselves without input.
  struct Case {
    int level;
    bool needsPlayer;
  };
  const Case cases[] = {{1, true},  {2, false}, {3, false}, {4, false}, {5, false},
                        {6, false}, {7, true},  {8, false}, {9, false}};
  for (const Case& c : cases) {
    TempDir dir;
    setLevel(dir, c.level);
    // 60 s of play, then the 1 s watcher delay and the 4 s completion before the level is banked.
    const std::string args = std::string("--scene levels --headless --seconds 65") +
                             (c.needsPlayer ? " --autoplay --autoplay-levels 1" : "") + kClock + "--data-dir " +
                             dir.str();
    const RunResult r = runApp(args);
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_GT(std::stoi(pref(dir, "LEVEL_INDEX")), c.level) << "level " << c.level << " did not complete";
    EXPECT_EQ(r.output.find("retrying"), std::string::npos) << "level " << c.level << ": " << r.output;
  }
}

TEST(LevelRun, GateCoursesDoNotCompleteWithoutThePlayer) {
  for (int level : {1, 7}) {
    TempDir dir;
    setLevel(dir, level);
    ASSERT_EQ(runApp("--scene levels --headless --seconds 65" + kClock + "--data-dir " + dir.str()).status, 0);
    EXPECT_EQ(pref(dir, "LEVEL_INDEX"), std::to_string(level));
  }
}

TEST(LevelRun, TwoAutoplayedRunsEndInTheSameStateToTheLastBit) {
  std::string dumps[2];
  for (int i = 0; i < 2; ++i) {
    TempDir dir;
    setLevel(dir, 3);
    const auto dump = dir / "dump.json";
    ASSERT_EQ(runApp("--scene levels --headless --autoplay --seconds 40 --seed 11" + kClock + "--data-dir " +
                     dir.str() + " --dump-state " + dump.string())
                  .status,
              0);
    dumps[i] = readFile(dump);
  }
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
    freopen("/dev/null", "w", stdout);
    execl(TW_EXE, TW_EXE, "--scene", "levels", "--headless", "--autoplay", "--seconds", "100000", "--now",
          "2026-05-03T15:30:00", "--data-dir", data.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  bool seen = false;
  while (!seen && std::chrono::steady_clock::now() < deadline) {
    seen = readFile(dir / "log.txt").find("autoplay: level 1 completed") != std::string::npos;
    if (!seen) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  kill(pid, SIGKILL);
  int status = 0;
  waitpid(pid, &status, 0);
  ASSERT_TRUE(seen);
  EXPECT_TRUE(WIFSIGNALED(status));
  EXPECT_GE(std::stoi(pref(dir, "LEVEL_INDEX")), 2);
}

}  // namespace
}  // namespace tw::test
