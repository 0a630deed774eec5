// Pictures from headless runs of the real executable: --screenshot and the script's event.
#include <gtest/gtest.h>

#include <vector>

#include "engine/render/ImageCodec.hpp"
#include "tests/app/PictureScene.hpp"
#include "tests/support/RunApp.hpp"

namespace tw::test {
namespace {

TEST(Screenshot, AHeadlessRunWritesThePicturesAskedForAtTheirTimes) {
  TempDir dir;
  writeFile(dir / "scene.json", kRedSceneWithWhiteBox);
  writeFile(dir / "script.json",
            R"([{"t": 0.25, "type": "screenshot", "file": ")" + (dir / "scripted.png").string() + R"("}])");
  const RunResult r =
      runApp("--headless --seconds 0.5 --resolution 90x160 --data-dir " + dir.str() + " --scene " +
             (dir / "scene.json").string() + " --script " + (dir / "script.json").string() +
             " --screenshot 0:" + (dir / "first.png").string() + " --screenshot 0.2:" + (dir / "later.png").string() +
             " --screenshot 9:" + (dir / "never.png").string());
  ASSERT_EQ(r.status, 0) << r.output;
  for (const char* name : {"first.png", "later.png", "scripted.png"}) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(std::filesystem::is_regular_file(dir / name)) << r.output;
    const int check = std::system(("pngcheck -q " + (dir / name).string() + " >/dev/null 2>&1").c_str());
    EXPECT_EQ(check, 0);
    const auto pic = decodePngFile(dir / name);
    ASSERT_NE(pic, nullptr);
    EXPECT_EQ(pic->width(), 90);
    EXPECT_EQ(pic->height(), 160);
    EXPECT_EQ(pic->GetPixel(45, 80), Color(1, 1, 1, 1));  // the box
    EXPECT_EQ(pic->GetPixel(5, 5), Color(1, 0, 0, 1));    // the background
  }
  // A time past the end of the run writes nothing and says so.
  EXPECT_FALSE(std::filesystem::exists(dir / "never.png"));
  EXPECT_NE(r.output.find("never.png' was not written"), std::string::npos) << r.output;
}

// The level screen drawn by the main thread alone and by several is the same picture, byte for
// byte.
TEST(Screenshot, TheNumberOfDrawThreadsDoesNotChangeThePicture) {
  TempDir dir;
  std::vector<std::string> files;
  for (const char* threads : {"1", "3"}) {
    const auto file = dir / (std::string("level-") + threads + ".png");
    const RunResult r =
        runApp("--headless --scene levels --seconds 1.5 --resolution 360x640 --data-dir " + (dir / threads).string() +
               " --draw-threads " + threads + " --screenshot 1:" + file.string());
    ASSERT_EQ(r.status, 0) << r.output;
    files.push_back(readFile(file));
  }
  EXPECT_FALSE(files[0].empty());
  EXPECT_TRUE(files[0] == files[1]);
}

}  // namespace
}  // namespace tw::test
