// The floating text seen from outside: the layout line the screen size selects, and the cheer on
// screen when a level completes.
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>

#include "tests/app/PictureScene.hpp"
#include "tests/support/RunApp.hpp"
#include "tests/support/TempDir.hpp"

namespace tw::test {
namespace {

struct LayoutRun {
  const char* resolution;
  const char* line;  // nullptr: none of the layout lines
};

class FloatingTextLayoutRun : public ::testing::TestWithParam<LayoutRun> {};

TEST_P(FloatingTextLayoutRun, AHeadlessLevelRunWritesTheLayoutLineForItsScreen) {
  const char* all[] = {"iPhoneX", "iPad",   "iPhone7", "TRUE 1", "TRUE 2",
                       "TRUE 3",  "TRUE 4", "TRUE 5",  "TRUE 6", "TRUE 7"};
  TempDir dir;
  const RunResult r = runApp(std::string("--scene levels --headless --seconds 1 --resolution ") +
                             GetParam().resolution + " --data-dir " + dir.str());
  ASSERT_EQ(r.status, 0) << r.output;
  EXPECT_EQ(r.output.find("[error]"), std::string::npos) << r.output;
  for (const char* l : all) {
    const bool expected = GetParam().line && std::string(GetParam().line) == l;
    EXPECT_EQ(r.output.find(std::string("[info] ") + l + "\n") != std::string::npos, expected) << l << "\n" << r.output;
  }
}

INSTANTIATE_TEST_SUITE_P(Screens, FloatingTextLayoutRun,
                         ::testing::Values(LayoutRun{"1080x2400", "TRUE 7"}, LayoutRun{"1125x2436", "iPhoneX"},
                                           LayoutRun{"720x1280", "TRUE 1"}, LayoutRun{"1080x1920", nullptr}),
                         [](const auto& info) { return std::string(info.param.resolution); });

// The cheer's purple outline pixels: how many, and the columns they span.
struct CheerPixels {
  int count = 0;
  int left = -1, right = -1;
};
CheerPixels cheerOutline(const Texture2D& t) {
  CheerPixels p;
  for (int y = 0; y < t.height(); ++y)
    for (int x = 0; x < t.width(); ++x) {
      const Color c = t.GetPixel(x, y);
      if (!(c.r > 0.3f && c.r < 0.55f && c.g < 0.25f && c.b > 0.45f)) continue;
      ++p.count;
      p.left = p.left < 0 ? x : std::min(p.left, x);
      p.right = std::max(p.right, x);
    }
  return p;
}

class CheerRun : public ::testing::TestWithParam<const char*> {};

// The tutorial won by one drag; the cheer shows about two seconds after the completion. It
// grows with the screen as the rest of the screen does, and stays inside it: on the narrowest
// phone it is drawn smaller rather than cut at both edges.
TEST_P(CheerRun, TheCheerOfACompletedLevelIsWholeOnScreen) {
  const std::string resolution = GetParam();
  const int width = std::stoi(resolution.substr(0, resolution.find('x')));
  TempDir dir;
  nlohmann::json script = nlohmann::json::array();
  script.push_back({{"t", 0.5}, {"type", "down"}, {"x", 100}, {"y", 300}});
  for (int f = 1; f <= 8; ++f)
    script.push_back({{"t", 0.5 + f / 60.0}, {"type", "move"}, {"x", 100 + 15 * f}, {"y", 300}});
  script.push_back({{"t", 0.7}, {"type", "up"}, {"x", 220}, {"y", 300}});
  writeFile(dir / "script.json", script.dump());
  const RunResult r =
      runApp("--scene levels --headless --seconds 5.5 --resolution " + resolution + " --data-dir " + dir.str() +
             " --script " + (dir / "script.json").string() + " --screenshot 1:" + (dir / "before.png").string() +
             " --screenshot 5.2:" + (dir / "cheer.png").string());
  ASSERT_EQ(r.status, 0) << r.output;
  const auto before = decodePngFile(dir / "before.png");
  const auto cheer = decodePngFile(dir / "cheer.png");
  ASSERT_TRUE(before && cheer) << r.output;
  EXPECT_EQ(cheerOutline(*before).count, 0);
  const CheerPixels p = cheerOutline(*cheer);
  ASSERT_GT(p.count, width * 3) << "no cheer to see";
  EXPECT_GT(p.left, 0) << "cut at the left edge";
  EXPECT_LT(p.right, width - 1) << "cut at the right edge";
  EXPECT_GT(p.right - p.left, width / 2) << "a cheer too small to read";
}

INSTANTIATE_TEST_SUITE_P(Screens, CheerRun, ::testing::Values("333x777", "720x1280", "1080x1920", "2048x2732"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
}  // namespace tw::test
