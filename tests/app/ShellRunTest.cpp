// The app shell seen from outside: the real executable, headless, with its read-back tools and a
// probe server of the test's own.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <sstream>

#include "tests/platform/reachability/ProbeServer.hpp"
#include "tests/support/DumpJson.hpp"
#include "tests/support/RunApp.hpp"
#include "tests/support/TempDir.hpp"

namespace tw::test {
namespace {

// Gives each test a temporary data directory, lets the executable play a set number of seconds
// there, often with a script of clicks or focus changes, and then checks what the run left behind.
// Evidence comes from the log in RunResult, from the JSON state dump, and from starting the
// executable again as prefs, analytics or notifications on the same directory. The run must have
// ended before a tool reads that directory, as runApp returns its status and whole output. Most
// runs start at this fixed time, so dates in the output can be compared as plain text.
const std::string kClock = " --now 2026-05-03T15:30:00 ";

// Splits a tool's output into lines and each line into its tab-separated cells. std::getline
// yields nothing after a final tab, so a line with "a", a tab, "b" and a last tab gives two cells,
// and a blank line gives an empty row. Callers therefore check the size of a row before they index
// it.
std::vector<std::vector<std::string>> rows(const std::string& text) {
  std::vector<std::vector<std::string>> out;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    std::vector<std::string> cells;
    std::istringstream l(line);
    std::string c;
    while (std::getline(l, c, '\t')) cells.push_back(c);
    out.push_back(cells);
  }
  return out;
}

// Reads a stored value in a second process, so it sees what reached the data directory and not
// what the run merely held in memory. One trailing newline is dropped for the comparison. The exit
// status is not looked at: a failed lookup returns whatever the tool printed.
std::string pref(const TempDir& dir, const std::string& key) {
  std::string v = runApp("prefs --data-dir " + dir.str() + " get " + key).output;
  if (!v.empty() && v.back() == '\n') v.pop_back();
  return v;
}

// The object of that name in a state dump, or null.
TEST(ShellRun, SkipButtonOnLevelOneCompletesItThroughARewardedVideo) {
  TempDir dir;  // level 1 needs the player: without the skip it never completes by itself
  writeFile(dir / "script.json", R"([{"t": 3.0, "type": "click", "object": "SkipButton"}])");
  const RunResult r = runApp("--scene levels --headless --seconds 15" + kClock + "--data-dir " + dir.str() +
                             " --script " + (dir / "script.json").string());
  ASSERT_EQ(r.status, 0) << r.output;
  EXPECT_EQ(pref(dir, "LEVEL_INDEX"), "2");
  const auto events = rows(runApp("analytics --data-dir " + dir.str()).output);
  // Without this flag the test would pass on a run with no reward row, because the loop would then
  // have nothing to check.
  bool rewarded = false;
  for (const auto& e : events)
    if (e.size() >= 4 && e[3] == "reward_received") {
      rewarded = true;
      EXPECT_NEAR(std::stod(e[0]), 8.0, 0.1);  // the 5 s video after the press
    }
  EXPECT_TRUE(rewarded) << runApp("analytics --data-dir " + dir.str()).output;
}

// The 125 s leave room for the first interstitial, which ends the expected list. Rows that are not
// ads still have their order, time format and date checked, but are not collected.
TEST(ShellRun, AnalyticsListsTheAdEventsOfAScriptedRunInOrder) {
  TempDir dir;
  writeFile(dir / "script.json", R"([{"t": 3.0, "type": "click", "object": "SkipButton"}])");
  ASSERT_EQ(runApp("--scene levels --headless --seconds 125" + kClock + "--data-dir " + dir.str() + " --script " +
                   (dir / "script.json").string())
                .status,
            0);
  const RunResult tool = runApp("analytics --data-dir " + dir.str());
  ASSERT_EQ(tool.status, 0) << tool.output;
  std::vector<std::string> seen;
  // Starts below zero so that an event at 0.000 passes; equal times are allowed too, as several
  // events may share a frame.
  double last = -1.0;
  for (const auto& e : rows(tool.output)) {
    ASSERT_GE(e.size(), 4u) << tool.output;
    EXPECT_GE(std::stod(e[0]), last);
    last = std::stod(e[0]);
    EXPECT_EQ(e[0].size() - e[0].find('.'), 4u);  // three decimals
    // The prefix stops after the hour: a run from 15:30:00 that lasts 125 s ends at 15:32:05, so
    // the hour stays the same while the minutes change.
    EXPECT_EQ(e[1].substr(0, 14), "2026-05-03T15:");
    if (e[2] != "ad") continue;
    ASSERT_GE(e.size(), 7u);
    EXPECT_EQ(e[5], "applovin");
    // An eighth cell is present only on some rows and is noted as "timed". In the expected list
    // that is the first of the two rewarded video shows, the one right after the reward.
    seen.push_back(e[3] + " " + e[4] + (e.size() == 8 ? " timed" : ""));
  }
  const std::vector<std::string> expected = {"show banner", "reward_received rewarded_video",
                                             "show rewarded_video timed", "show rewarded_video", "show interstitial"};
  EXPECT_EQ(seen, expected) << tool.output;
}

// The pending notifications after a run of `scene` that loses focus at 2 s, in its own data directory.
std::string notificationsAfterAFocusLossOn(const TempDir& dir, const std::string& scene) {
  writeFile(dir / "lost.json", R"([{"t": 2.0, "type": "focus", "value": false}])");
  // A data directory for each scene keeps the reminder left by one screen out of the next screen's
  // list.
  const std::string data = (dir / scene).string();
  const RunResult r = runApp("--scene " + scene + " --headless --seconds 4" + kClock + "--data-dir " + data +
                             " --script " + (dir / "lost.json").string());
  EXPECT_EQ(r.status, 0) << r.output;
  return runApp("notifications --data-dir " + data).output;
}

TEST(ShellRun, NotificationsShowTheReminderAfterAScriptedFocusLossOnEveryScreen) {
  TempDir dir;
  // The focus goes at 15:30:02 by the run's clock, and the expected reminder, at 21:00:02, carries
  // the same two seconds.
  for (const char* scene : {"home", "levels", "coloring"})
    EXPECT_EQ(notificationsAfterAFocusLossOn(dir, scene),
              "2026-05-03T21:00:02\tHey! be a Creative.\tYour remaining creative work is waiting.!\n")
        << scene;

  // Back in focus before the evening: nothing stays pending.
  writeFile(dir / "back.json", R"([{"t": 2.0, "type": "focus", "value": false},
                                     {"t": 3.0, "type": "focus", "value": true}])");
  ASSERT_EQ(runApp("--scene levels --headless --seconds 4 --now 2026-05-03T20:10:00 --data-dir " + dir.str() +
                   " --script " + (dir / "back.json").string())
                .status,
            0);
  EXPECT_EQ(runApp("notifications --data-dir " + dir.str()).output, "");
}

// Home, the level game, home again and the coloring book: the shell of the app's start stays (one
// scene manager at the end) and so does its pacing: the first interstitial comes 102 s or 112 s
// after the start, not after the last change of screen.
TEST(ShellRun, ARoundTripOfScreensKeepsOneShellWhosePacingCountsFromTheStart) {
  TempDir dir;
  // With no --scene the run begins on the home screen. Pacing restarted by the last change, at 70
  // s, would put the interstitial at 172 or 182 s, past the end of this 118 s run, and the list
  // below would be empty.
  writeFile(dir / "script.json", R"([{"t": 30.0, "type": "click", "object": "LevelGameButton"},
                                       {"t": 60.0, "type": "click", "object": "HomeSceneButton"},
                                       {"t": 70.0, "type": "click", "object": "ColoringBookButton"}])");
  const auto dump = dir / "dump.json";
  const RunResult r = runApp("--headless --seconds 118" + kClock + "--data-dir " + dir.str() + " --script " +
                             (dir / "script.json").string() + " --dump-state " + dump.string());
  ASSERT_EQ(r.status, 0) << r.output;
  // A scripted click that finds no button is reported in the log and does not change the exit
  // status checked above, so the log has to be searched to know that all three changes of screen
  // were really asked for.
  EXPECT_EQ(r.output.find("no active button"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("Loading scene coloring"), std::string::npos) << r.output;
  const auto doc = nlohmann::json::parse(readFile(dump));
  EXPECT_EQ(countObjects(doc["objects"], "SceneManager"), 1);
  std::vector<double> shown;
  for (const auto& e : rows(runApp("analytics --data-dir " + dir.str()).output))
    if (e.size() >= 5 && e[2] == "ad" && e[3] == "show" && e[4] == "interstitial") shown.push_back(std::stod(e[0]));
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_TRUE(std::fabs(shown[0] - 102.0) < 0.2 || std::fabs(shown[0] - 112.0) < 0.2) << shown[0];
}

// The autopilot keeps its finger off an ad that covers the screen: interstitials come and go
// between levels and none of them is clicked. The second comes about 180 s after the start, the
// moment depending on when levels complete, so the run lasts a little longer.
TEST(ShellRun, AnAutoplayedRunWithAdsRecordsNoAdClick) {
  TempDir dir;
  ASSERT_EQ(runApp("--scene levels --headless --autoplay --seconds 200" + kClock + "--data-dir " + dir.str()).status,
            0);
  int interstitials = 0;
  for (const auto& e : rows(runApp("analytics --data-dir " + dir.str()).output)) {
    if (e.size() < 5 || e[2] != "ad") continue;
    EXPECT_NE(e[3], "clicked") << e[0] << " " << e[4];
    if (e[3] == "show" && e[4] == "interstitial") ++interstitials;
  }
  // Proves that there was something to click: with no interstitials shown, the check in the loop
  // would hold without testing the autopilot.
  EXPECT_GE(interstitials, 2);
}

TEST(ShellRun, TheNoNetworkDialogOpensAndClosesWithTheProbesAnswers) {
  TempDir dir;
  // No interstitial ever fills, so every break at 112, 122, ... starts a check.
  writeFile(dir / "ads.json", R"({"interstitial": [{"error": -1009, "message": "offline"}]})");
  // The first check meets a walled garden; pressing the dialog's button checks again and meets 204.
  writeFile(dir / "script.json", R"([{"t": 113.5, "type": "click", "object": "NetworkCheckButton"}])");
  ProbeServer server;
  // Set before the run, since the answers are used up in order: the break at 112 s gets the page
  // with a body and opens the dialog, the picture is taken at 113 s, and the click at 113.5 s gets
  // the 204 that closes it. The run stops at 120 s, before the break at 122 s could add a third
  // request.
  server.setSequence({ProbeServer::Mode::OkWithBody, ProbeServer::Mode::NoContent});
  const auto dump = dir / "dump.json";
  const RunResult r =
      runApp("--scene levels --headless --seconds 120" + kClock + "--data-dir " + dir.str() + " --probe-url " +
             server.url() + " --probe-timeout 2 --script " + (dir / "script.json").string() +
             " --screenshot 113:" + (dir / "open.png").string() + " --dump-state " + dump.string());
  ASSERT_EQ(r.status, 0) << r.output;
  EXPECT_EQ(server.requests(), 2);
  EXPECT_EQ(r.output.find("no active button"), std::string::npos) << r.output;
  const auto f = r.output.find("m_IsConnected----------------- False");
  const auto t = r.output.find("m_IsConnected----------------- True");
  // Both positions must be real before they are compared, because npos is the largest value and a
  // missing "True" line would pass as coming later.
  ASSERT_NE(f, std::string::npos) << r.output;
  ASSERT_NE(t, std::string::npos) << r.output;
  EXPECT_LT(f, t);
  const auto doc = nlohmann::json::parse(readFile(dump));
  const auto* dialog = findObject(doc["objects"], "NetworkDialog");
  ASSERT_NE(dialog, nullptr);
  EXPECT_FALSE((*dialog)["active"].get<bool>());
  EXPECT_TRUE(std::filesystem::exists(dir / "open.png"));
}

TEST(ShellRun, TheSettingsDialogsSwitchesPersist) {
  TempDir dir;
  writeFile(dir / "script.json", R"([{"t": 2.0, "type": "click", "object": "SettingButton"},
                                       {"t": 2.5, "type": "click", "object": "SoundButton"},
                                       {"t": 3.0, "type": "click", "object": "VibrationButton"},
                                       {"t": 3.5, "type": "click", "object": "SettingCloseButton"}])");
  const auto dump = dir / "dump.json";
  const RunResult r = runApp("--scene levels --headless --seconds 4" + kClock + "--data-dir " + dir.str() +
                             " --script " + (dir / "script.json").string() + " --dump-state " + dump.string());
  ASSERT_EQ(r.status, 0) << r.output;
  EXPECT_EQ(r.output.find("no active button"), std::string::npos) << r.output;
  // Each switch was pressed once in a fresh directory, and both values are read after the process
  // has ended.
  EXPECT_EQ(pref(dir, "SOUND_ON"), "1");
  EXPECT_EQ(pref(dir, "VIBRATION"), "1");
  const auto doc = nlohmann::json::parse(readFile(dump));
  EXPECT_FALSE((*findObject(doc["objects"], "SettingDialog"))["active"].get<bool>());
}

TEST(ShellRun, ARefusedProbeKeepsTheDialogOpenAndNoUrlSendsNothing) {
  TempDir dir;
  writeFile(dir / "ads.json", R"({"interstitial": [{"error": 204, "message": "No Fill"}]})");
  ProbeServer refused;
  // Copied while the server is up; after stop() nothing listens at this address, so the probe's
  // connection is refused.
  const std::string url = refused.url();
  refused.stop();
  ProbeServer untouched;
  // The empty string is the run without --probe-url. Both passes share the directory, so the same
  // ads.json makes the interstitial fail in each, and the dump is overwritten before it is read
  // again.
  for (const std::string& probe : {" --probe-url " + url, std::string()}) {
    SCOPED_TRACE(probe);
    const auto dump = dir / "dump.json";
    std::string args = "--scene levels --headless --seconds 124" + kClock + "--data-dir " + dir.str();
    args += probe;
    args += " --dump-state " + dump.string();
    const RunResult r = runApp(args);
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(r.output.find("m_IsConnected----------------- True"), std::string::npos);
    const auto doc = nlohmann::json::parse(readFile(dump));
    EXPECT_TRUE((*findObject(doc["objects"], "NetworkDialog"))["active"].get<bool>());
  }
  EXPECT_EQ(untouched.requests(), 0);
}

TEST(ShellRun, ABadAdsFileGetsOneLineAndTheDefaults) {
  TempDir dir;
  writeFile(dir / "ads.json", R"({"interstitial": ["fil"]})");
  const RunResult r = runApp("--scene levels --headless --seconds 2" + kClock + "--data-dir " + dir.str());
  ASSERT_EQ(r.status, 0) << r.output;
  int lines = 0;
  // Counts mentions of the file name, stepping one character past each find, so a second warning
  // about the same file would make it 2.
  for (std::size_t p = r.output.find("ads.json"); p != std::string::npos; p = r.output.find("ads.json", p + 1)) ++lines;
  EXPECT_EQ(lines, 1) << r.output;
  EXPECT_NE(runApp("analytics --data-dir " + dir.str()).output.find("show\tbanner"), std::string::npos);
}

TEST(ShellRun, TheToolsReportAMissingDirectoryOrABadFileInOneLine) {
  TempDir dir;
  for (const char* tool : {"analytics", "notifications"}) {
    SCOPED_TRACE(tool);
    const RunResult none = runApp(std::string(tool) + " --data-dir " + (dir / "missing").string());
    EXPECT_EQ(none.status, 2);
    EXPECT_EQ(std::count(none.output.begin(), none.output.end(), '\n'), 1) << none.output;
    // Has to come before the next line puts a file there: an existing directory with no database
    // is no error and prints nothing, while a missing directory exits with 2 and an unreadable
    // file with 1.
    EXPECT_EQ(runApp(std::string(tool) + " --data-dir " + dir.str()).output, "");  // nothing recorded yet
    writeFile(dir / (std::string(tool) + ".sqlite"), "this is not a database, just text long enough to be read");
    const RunResult bad = runApp(std::string(tool) + " --data-dir " + dir.str());
    EXPECT_EQ(bad.status, 1);
    EXPECT_EQ(std::count(bad.output.begin(), bad.output.end(), '\n'), 1) << bad.output;
  }
}

}  // namespace
}  // namespace tw::test
