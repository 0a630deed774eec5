// Every course of the shipped level list, each a case of its own run by the real executable:
// without input it must not complete (but for the tutorial), the autopilot plays it through
// within a minute of game time, and a fling of the gate leaves everything on the course.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <regex>
#include <vector>

#include "tests/support/RunApp.hpp"
#include "tests/support/ShippedCourses.hpp"

namespace tw::test {
namespace {

const std::string kClock = " --now 2026-05-03T15:30:00 ";

class ShippedCourse : public ::testing::TestWithParam<Course> {
 protected:
  void startAt(const TempDir& dir) const {
    ASSERT_EQ(
        runApp("prefs --data-dir " + dir.str() + " set LEVEL_INDEX int " + std::to_string(GetParam().level)).status, 0);
  }
  static int storedLevel(const TempDir& dir) { return std::stoi(storeValue(dir.path(), "LEVEL_INDEX").value_or("1")); }
};

TEST_P(ShippedCourse, DoesNotCompleteWithoutInput) {
  const Course& c = GetParam();
  if (c.name == "tutorial") GTEST_SKIP() << c.name << " is meant to be easy";
  TempDir dir;
  startAt(dir);
  // A completion raised within 20 s of play is banked 4 s later.
  const RunResult r = runApp("--scene levels --headless --seconds 24.1" + kClock + "--data-dir " + dir.str());
  ASSERT_EQ(r.status, 0) << r.output;
  EXPECT_EQ(storedLevel(dir), c.level) << c.name << " completed by itself";
}

TEST_P(ShippedCourse, TheAutopilotCompletesItWithinAMinute) {
  const Course& c = GetParam();
  TempDir dir;
  startAt(dir);
  const RunResult r = runApp("--scene levels --headless --autoplay --autoplay-levels 1 --seconds 66" + kClock +
                             "--data-dir " + dir.str());
  ASSERT_EQ(r.status, 0) << r.output;
  ASSERT_EQ(storedLevel(dir), c.level + 1) << c.name << ": " << r.output;
  EXPECT_EQ(r.output.find("retrying"), std::string::npos) << c.name << ": " << r.output;
  // The summary counts the 4 s of the completion after the request.
  std::smatch m;
  ASSERT_TRUE(std::regex_search(r.output, m, std::regex("level \\d+ completed in ([0-9.]+) s"))) << r.output;
  EXPECT_LE(std::stod(m[1]), 64.0) << c.name;
}

// The troughs of a course (objects named "Trough..."): the x they span and the height of their
// floor, where a coin disk may come to rest below the course's floor.
struct Trough {
  float left, right, top;
};
std::vector<Trough> troughsOf(const std::string& course) {
  const auto doc = nlohmann::json::parse(
      readFile(std::filesystem::path(TW_ASSETS_DIR) / "courses" / (course + ".json")), nullptr, true, true);
  std::vector<Trough> out;
  for (const auto& o : doc["object"]["children"])
    if (o.value("name", "").rfind("Trough", 0) == 0) {
      const auto& p = o["transform"]["position"];
      const auto& s = o["transform"]["scale"];
      const float x = p[0], y = p[1], w = s[0], h = s[1];
      out.push_back({x - w / 2, x + w / 2, y + h / 2});
    }
  return out;
}

// Coin disks (bodies named by their value; a figure's numbered rows have no body) and marbles
// anywhere under the course holder, as dumped.
void collectPieces(const nlohmann::json& objects, std::vector<const nlohmann::json*>& out) {
  for (const auto& o : objects) {
    const std::string name = o["name"];
    const bool disk =
        o.contains("velocity") && !name.empty() && name.find_first_not_of("0123456789") == std::string::npos;
    if (disk || name.rfind("Marble_", 0) == 0) out.push_back(&o);
    if (o.contains("children")) collectPieces(o["children"], out);
  }
}

// The gate flung across the whole band in one or two frames, back and forth, as fast as a finger
// can: every coin disk and marble stays inside the walls, on the floor (or in a trough of the
// course) and out from under the gate.
TEST_P(ShippedCourse, AFlingOfTheGateAtItsFastestLeavesEveryDiskAndMarbleOnTheCourse) {
  const Course& c = GetParam();
  TempDir dir;
  startAt(dir);
  nlohmann::json script = nlohmann::json::array();
  double t = 0.6;
  const double frame = 1.0 / 60.0;
  for (int k = 0; k < 8; ++k) {
    const int frames = 1 + k % 2, dx = (k % 4 < 2 ? 1 : -1) * 700;
    script.push_back({{"t", t}, {"type", "down"}, {"x", 540}, {"y", 600}});
    for (int f = 1; f <= frames; ++f)
      script.push_back({{"t", t + f * frame}, {"type", "move"}, {"x", 540 + dx * f / frames}, {"y", 600}});
    script.push_back({{"t", t + (frames + 1) * frame}, {"type", "up"}, {"x", 540 + dx}, {"y", 600}});
    t += 0.3;
  }
  // A level completed meanwhile keeps its course for 4 s, so each dump still shows it.
  for (const double at : {1.5, 2.5, 3.5})
    script.push_back(
        {{"t", at}, {"type", "dump"}, {"file", (dir / ("at" + std::to_string(int(at * 10)) + ".json")).string()}});
  writeFile(dir / "script.json", script.dump());
  const RunResult r = runApp("--scene levels --headless --seconds 3.6" + kClock + "--data-dir " + dir.str() +
                             " --script " + (dir / "script.json").string());
  ASSERT_EQ(r.status, 0) << r.output;
  const std::vector<Trough> troughs = troughsOf(c.name);
  for (const char* at : {"at15", "at25", "at35"}) {
    const auto doc = nlohmann::json::parse(readFile(dir / (std::string(at) + ".json")));
    std::vector<const nlohmann::json*> pieces;
    for (const auto& o : doc["objects"])
      if (o["name"] == "AllObjectSet" && o.contains("children")) collectPieces(o["children"], pieces);
    for (const nlohmann::json* p : pieces) {
      const float x = (*p)["position"][0], y = (*p)["position"][1], z = (*p)["position"][2];
      const std::string where = c.name + " " + at + ": " + std::string((*p)["name"]);
      EXPECT_TRUE(x > 0.0f && x < 8.0f && z > 0.0f && z < 12.0f) << where << " at x " << x << ", z " << z;
      // Resting on the floor a disk's centre is 0.15 up, a marble's 0.5; in a trough, on its floor.
      float floor = 0.0f;
      for (const Trough& t : troughs)
        if (x > t.left && x < t.right) floor = t.top;
      EXPECT_GT(y, floor + 0.12f) << where << " pressed into the floor";
      EXPECT_LT(y, 1.0f) << where << " on or over a wall";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(LevelList, ShippedCourse, ::testing::ValuesIn(shippedCourses()),
                         [](const ::testing::TestParamInfo<Course>& i) {
                           return std::to_string(i.param.level) + "_" + i.param.name;
                         });

}  // namespace
}  // namespace tw::test
