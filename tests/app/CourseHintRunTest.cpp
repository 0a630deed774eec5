// The game says so when a level is going nowhere: the hint comes back and the retry button
// pulses, seen from the outside in the state dump.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <regex>
#include <tuple>

#include "tests/support/DumpJson.hpp"
#include "tests/support/GateDrag.hpp"
#include "tests/support/RunApp.hpp"
#include "tests/support/ShippedCourses.hpp"

namespace tw::test {
namespace {

using nlohmann::json;

struct Hint {
  bool shown = false;
  std::string text;
};

Hint hintIn(const std::filesystem::path& dump) {
  const json doc = json::parse(readFile(dump));
  Hint h;
  const json* hint = findObject(doc["objects"], "Instruction");
  if (hint && hint->contains("texts")) {
    h.shown = true;
    h.text = (*hint)["texts"][0];
  }
  return h;
}

// A copy of the shipped content whose level list is one course.
std::filesystem::path contentWithOnly(const TempDir& dir, const std::string& course, const std::string& body) {
  const auto assets = dir / "assets";
  std::filesystem::copy(TW_ASSETS_DIR, assets, std::filesystem::copy_options::recursive);
  writeFile(assets / "courses" / (course + ".json"), body);
  std::string scene = readFile(assets / "scenes" / "levels.json");
  scene = std::regex_replace(scene, std::regex(R"("m_LevelsObjects": \[[^\]]*\])"),
                             R"("m_LevelsObjects": [{"template": "courses/)" + course + R"("}])");
  writeFile(assets / "scenes" / "levels.json", scene);
  return assets;
}

std::string dumpsAt(const TempDir& dir, std::initializer_list<double> times) {
  json script = json::array();
  for (double t : times)
    script.push_back(
        {{"t", t}, {"type", "dump"}, {"file", (dir / ("at" + std::to_string(int(t * 10)) + ".json")).string()}});
  writeFile(dir / "script.json", script.dump());
  return " --script " + (dir / "script.json").string();
}

TEST(CourseHintRun, ACourseLeftWithNoWayToSortItSaysRetry) {
  // Both outer lanes are kept beyond the gate and the middle marble still waits before it: the
  // gate cannot open the middle lane without releasing one of them.
  TempDir dir;
  const auto assets = contentWithOnly(dir, "no_way", R"({"object": {"name": "no_way", "children": [
    {"use": "templates/box"},
    {"use": "templates/marble_1", "name": "Marble_1_a", "transform": {"position": [3.1, 0.5, 9]}},
    {"use": "templates/marble_1", "name": "Marble_1_b", "transform": {"position": [5.0, 0.5, 9]}},
    {"use": "templates/marble_2", "transform": {"position": [4.05, 0.5, 1]}},
    {"use": "templates/zone_1", "transform": {"position": [3.1, 0.01, 9.15], "scale": [0.9, 0.05, 5.7]}},
    {"use": "templates/zone_1", "transform": {"position": [5.0, 0.01, 9.15], "scale": [0.9, 0.05, 5.7]}},
    {"use": "templates/zone_2", "transform": {"position": [4.05, 0.01, 9.15], "scale": [0.9, 0.05, 5.7]}},
    {"name": "Watcher", "components": [{"type": "TumbarooController"}]}]}})");
  const RunResult r = runApp("--scene levels --headless --seconds 3 --assets " + assets.string() + " --data-dir " +
                             (dir / "data").string() + dumpsAt(dir, {0.5, 2.5}));
  ASSERT_EQ(r.status, 0) << r.output;
  EXPECT_EQ(hintIn(dir / "at5.json").text,
            "\u25C0  DRAG TO SLIDE THE GATE  \u25B6");  // level 1's hint, not yet the advice
  const Hint late = hintIn(dir / "at25.json");
  EXPECT_TRUE(late.shown);
  EXPECT_EQ(late.text, "NO WAY LEFT: TAP RETRY");
}

TEST(CourseHintRun, ACoinDiskPushedIntoTheTroughSaysRetry) {
  // The gate slides out from under the disk, then pushes it too gently to clear the trough.
  TempDir dir;
  const int level = levelOf("frisbee_right");
  ASSERT_GT(level, 0);
  ASSERT_EQ(runApp("prefs --data-dir " + dir.str() + " set LEVEL_INDEX int " + std::to_string(level)).status, 0);
  const std::string dumps = dumpsAt(dir, {2.0, 8.0});
  json events = json::parse(readFile(dir / "script.json"));
  appendDrag(events, 1.0, -300, 10);
  appendDrag(events, 2.5, 300, 100);
  writeFile(dir / "script.json", events.dump());
  const RunResult r = runApp("--scene levels --headless --seconds 8.5 --data-dir " + dir.str() + dumps);
  ASSERT_EQ(r.status, 0) << r.output;
  EXPECT_NE(hintIn(dir / "at20.json").text, "NO WAY LEFT: TAP RETRY");
  const Hint late = hintIn(dir / "at80.json");
  EXPECT_TRUE(late.shown);
  EXPECT_EQ(late.text, "NO WAY LEFT: TAP RETRY");
}

TEST(CourseHintRun, AfterLevelOneTheHintComesBackWhenNothingHappensAndGoesOnAPress) {
  TempDir dir;
  ASSERT_EQ(runApp("prefs --data-dir " + dir.str() + " set LEVEL_INDEX int 3").status, 0);
  std::string script = dumpsAt(dir, {10.0, 16.0, 17.0});
  // A press at 16.5 s, held still: the player is back.
  json events = json::parse(readFile(dir / "script.json"));
  events.push_back({{"t", 16.5}, {"type", "down"}, {"x", 540}, {"y", 600}});
  writeFile(dir / "script.json", events.dump());
  const RunResult r = runApp("--scene levels --headless --seconds 17.5 --data-dir " + dir.str() + script);
  ASSERT_EQ(r.status, 0) << r.output;
  EXPECT_FALSE(hintIn(dir / "at100.json").shown);
  EXPECT_EQ(hintIn(dir / "at160.json").text, "\u25C0  DRAG TO SLIDE THE GATE  \u25B6");
  EXPECT_FALSE(hintIn(dir / "at170.json").shown);
}

}  // namespace
}  // namespace tw::test
