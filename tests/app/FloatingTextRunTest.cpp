// The floating text seen from outside: the layout line the screen size selects, and the cheer on
// screen when a level completes.
#include <gtest/gtest.h>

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

// Pixels of the cheer's purple outline.
int cheerOutlinePixels(const Texture2D& t) {
  int n = 0;
  for (int y = 0; y < t.height(); ++y)
    for (int x = 0; x < t.width(); ++x) {
      const Color c = t.GetPixel(x, y);
      n += (c.r > 0.3f && c.r < 0.55f && c.g < 0.25f && c.b > 0.45f) ? 1 : 0;
    }
  return n;
}

TEST(FloatingTextRun, TheCheerIsOnScreenDuringALevelsCompletion) {
  // Level 2 has no marbles: it completes at once and cheers about two seconds later.
  TempDir dir;
  ASSERT_EQ(runApp("prefs --data-dir " + dir.str() + " set LEVEL_INDEX int 2").status, 0);
  const RunResult r = runApp("--scene levels --headless --seconds 4 --data-dir " + dir.str() + " --screenshot 2.5:" +
                             (dir / "before.png").string() + " --screenshot 3.5:" + (dir / "cheer.png").string());
  ASSERT_EQ(r.status, 0) << r.output;
  const auto before = decodePngFile(dir / "before.png");
  const auto cheer = decodePngFile(dir / "cheer.png");
  ASSERT_TRUE(before && cheer) << r.output;
  EXPECT_EQ(cheerOutlinePixels(*before), 0);
  EXPECT_GT(cheerOutlinePixels(*cheer), 5000);
}

}  // namespace
}  // namespace tw::test
