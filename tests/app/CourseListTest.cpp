// Every course of the shipped level list, each a case of its own run by the real executable:
// without input it must not complete (but for the tutorial and the empty course), and the
// autopilot plays it through within a minute of game time.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <regex>

#include "tests/support/RunApp.hpp"

namespace tw::test {
namespace {

struct Course {
  int level;
  std::string name;
};
void PrintTo(const Course& c, std::ostream* os) { *os << "level " << c.level << " (" << c.name << ")"; }

// The hub's level list of the shipped scene, read as the content loader reads it (comments allowed).
std::vector<Course> shippedCourses() {
  const auto doc = nlohmann::json::parse(readFile(std::filesystem::path(TW_ASSETS_DIR) / "scenes" / "levels.json"),
                                         nullptr, true, true);
  std::vector<Course> out;
  for (const auto& o : doc["objects"])
    if (o["name"] == "Hub")
      for (const auto& c : o["components"])
        if (c["type"] == "Player")
          for (const auto& t : c["m_LevelsObjects"]) {
            const std::string path = t["template"];
            out.push_back({static_cast<int>(out.size()) + 1, path.substr(path.rfind('/') + 1)});
          }
  return out;
}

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
  if (c.name == "tutorial" || c.name == "open_field") GTEST_SKIP() << c.name << " is meant to be easy";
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

INSTANTIATE_TEST_SUITE_P(LevelList, ShippedCourse, ::testing::ValuesIn(shippedCourses()),
                         [](const ::testing::TestParamInfo<Course>& i) {
                           return std::to_string(i.param.level) + "_" + i.param.name;
                         });

}  // namespace
}  // namespace tw::test
