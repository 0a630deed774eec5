// Every course of the shipped level list, each a case of its own run by the real executable:
// without input it must not complete (but for the tutorial), the autopilot plays it through
// within a minute of game time, and a fling of the gate leaves everything on the course.
#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>
#include <regex>
#include <vector>

#include "tests/support/DumpJson.hpp"
#include "tests/support/GateDrag.hpp"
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
// course, or on the gate's top, where a coin disk may start) and out from under the gate.
TEST_P(ShippedCourse, AFlingOfTheGateAtItsFastestLeavesEveryDiskAndMarbleOnTheCourse) {
  const Course& c = GetParam();
  TempDir dir;
  startAt(dir);
  nlohmann::json script = nlohmann::json::array();
  for (int k = 0; k < 8; ++k) appendDrag(script, 0.6 + 0.3 * k, (k % 4 < 2 ? 1 : -1) * 700, 1 + k % 2);
  // A level completed meanwhile keeps its course for 4 s, so each dump still shows it. The last
  // one comes 0.8 s after the last fling, when everything has come to rest.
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
    const nlohmann::json* gate = findObject(doc["objects"], "SlidingControl");
    ASSERT_NE(gate, nullptr);
    const float gateX = (*gate)["position"][0];
    const bool atRest = std::string(at) == "at35";
    std::vector<const nlohmann::json*> pieces;
    for (const auto& o : doc["objects"])
      if (o["name"] == "AllObjectSet" && o.contains("children")) collectPieces(o["children"], pieces);
    for (const nlohmann::json* p : pieces) {
      const float x = (*p)["position"][0], y = (*p)["position"][1], z = (*p)["position"][2];
      const std::string where = c.name + " " + at + ": " + std::string((*p)["name"]);
      EXPECT_TRUE(x > 0.0f && x < 8.0f && z > 0.0f && z < 12.0f) << where << " at x " << x << ", z " << z;
      // The gate (2 wide, 1 high, 0.5 deep at z = 6): a centre over its footprint lies on its top.
      const bool overTheGate = std::fabs(x - gateX) < 1.0f && std::fabs(z - 6.0f) < 0.25f;
      if (overTheGate) {
        EXPECT_GT(y, 1.0f) << where << " under the gate";
        EXPECT_LT(y, 1.3f) << where << " thrown up from the gate";
        continue;
      }
      // Resting on the floor a disk's centre is 0.15 up, a marble's 0.5; in a trough, on its
      // floor. A disk that has just fallen from the gate sinks up to 0.06 into the floor for a
      // few tenths of a second (and a gate pushing it then keeps it there), never through it.
      float floor = 0.0f;
      for (const Trough& t : troughs)
        if (x > t.left && x < t.right) floor = t.top;
      if (atRest)
        EXPECT_GT(y, floor + 0.12f) << where << " pressed into the floor";
      else
        EXPECT_GT(y, floor) << where << " through the floor";
      EXPECT_LT(y, 1.0f) << where << " on or over a wall";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(LevelList, ShippedCourse, ::testing::ValuesIn(shippedCourses()),
                         [](const ::testing::TestParamInfo<Course>& i) {
                           return std::to_string(i.param.level) + "_" + i.param.name;
                         });

// The courses of the list with a coin disk, and on which side of the gate's start (x = 4) their
// finish platform lies (+1 right, -1 left).
struct DiskCourse {
  Course course;
  int platformSide;
};
void PrintTo(const DiskCourse& c, std::ostream* os) { PrintTo(c.course, os); }
std::vector<DiskCourse> diskCourses() {
  std::vector<DiskCourse> out;
  for (const Course& c : shippedCourses()) {
    const auto doc = nlohmann::json::parse(
        readFile(std::filesystem::path(TW_ASSETS_DIR) / "courses" / (c.name + ".json")), nullptr, true, true);
    bool disk = false;
    int side = 0;
    for (const auto& o : doc["object"]["children"]) {
      const std::string use = o.value("use", "");
      disk = disk || use.rfind("templates/objects/frisbee_", 0) == 0;
      if (use == "templates/objects/finish_platform") side = o["transform"]["position"][0] > 4.0 ? 1 : -1;
    }
    if (disk && side != 0) out.push_back({c, side});
  }
  return out;
}

class CoinDiskCourse : public ::testing::TestWithParam<DiskCourse> {
 protected:
  // Whether the level completes (its completion banked) within 14 s of the drags.
  static bool completes(const nlohmann::json& script) {
    TempDir dir;
    EXPECT_EQ(
        runApp("prefs --data-dir " + dir.str() + " set LEVEL_INDEX int " + std::to_string(GetParam().course.level))
            .status,
        0);
    writeFile(dir / "script.json", script.dump());
    const RunResult r = runApp("--scene levels --headless --seconds 14" + kClock + "--data-dir " + dir.str() +
                               " --script " + (dir / "script.json").string());
    EXPECT_EQ(r.status, 0) << r.output;
    return std::stoi(storeValue(dir.path(), "LEVEL_INDEX").value_or("0")) > GetParam().course.level;
  }
};

// One drag of any length and speed, either way, never lands the disk: one way it only carries
// the disk along on the gate, the other lets it down behind the gate, which then stands on the
// wrong side of it.
TEST_P(CoinDiskCourse, NoSingleDragLandsTheDisk) {
  for (const int dx : {-900, -450, -120, 120, 450, 900})
    for (const int frames : {2, 12, 60}) {
      nlohmann::json script = nlohmann::json::array();
      appendDrag(script, 1.0, dx, frames);
      EXPECT_FALSE(completes(script)) << GetParam().course.name << ": a drag of " << dx << " px over " << frames
                                      << " frames";
    }
}

// Two drags aimed as a player would: the gate slid out from under the disk, away from the
// platform, and once the disk lies on the floor a quick push towards the platform.
TEST_P(CoinDiskCourse, TwoAimedDragsLandIt) {
  const int side = GetParam().platformSide;
  nlohmann::json script = nlohmann::json::array();
  appendDrag(script, 1.0, -side * 300, 10);
  appendDrag(script, 3.0, side * 600, 10);
  EXPECT_TRUE(completes(script)) << GetParam().course.name;
}

INSTANTIATE_TEST_SUITE_P(LevelList, CoinDiskCourse, ::testing::ValuesIn(diskCourses()),
                         [](const ::testing::TestParamInfo<DiskCourse>& i) {
                           return std::to_string(i.param.course.level) + "_" + i.param.course.name;
                         });

}  // namespace
}  // namespace tw::test
