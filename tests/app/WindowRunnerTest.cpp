// The window runner from the outside: no display, and a real window under a virtual X server
// that draws, takes a picture of itself and quits when asked to close.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <random>
#include <vector>

#include "engine/render/ImageCodec.hpp"
#include "tests/app/PictureScene.hpp"
#include "tests/support/RunApp.hpp"

namespace tw::test {
namespace {

bool haveXvfb() { return std::system("command -v xvfb-run >/dev/null 2>&1") == 0; }

// xvfb-run with a free display number; the search starts at a random one so that tests running
// at the same time do not both pick the first free number and collide.
std::string xvfbRun() {
  std::random_device rd;
  return "timeout 90 xvfb-run -a -n " + std::to_string(200 + rd() % 5000) + " -s '-screen 0 640x480x24' ";
}

// D-Bus and the GL driver behind SDL's window keep allocations to the end of the process, which a
// leak-checking build would report as ours; the headless tests check our own teardown.
const char* kNoLeakCheck = "ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0 ";

TEST(WindowRunner, WithoutADisplayItSaysSoInOneLineAndExitsTwo) {
  TempDir dir;
  writeFile(dir / "scene.json", kRedSceneWithWhiteBox);
  // Run without any display in the environment.
  const RunResult r = runApp("--seconds 1 --data-dir " + dir.str() + " --scene " + (dir / "scene.json").string(),
                             "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER ");
  const std::string& out = r.output;
  EXPECT_EQ(r.status, 2) << out;
  EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << out;
  EXPECT_NE(out.find("--headless"), std::string::npos) << out;
}

TEST(WindowRunner, UnderAVirtualDisplayItDrawsTakesAPictureAndQuitsWhenClosed) {
  if (!haveXvfb()) GTEST_SKIP() << "xvfb-run is not installed; the window runner cannot be started here";
  TempDir dir;
  writeFile(dir / "scene.json", kRedSceneWithWhiteBox);
  const auto shot = dir / "window.png";
  writeFile(dir / "script.json", R"([{"t": 0.2, "type": "screenshot", "file": ")" + shot.string() + R"("}])");
  // Start the window, wait for its picture, then ask it to close (SIGTERM arrives as SDL's quit
  // event, as a window manager's close does) and report how it ended.
  const std::string app = kNoLeakCheck + std::string(TW_EXE) + " --resolution 180x320 --data-dir " + dir.str() +
                          " --scene " + (dir / "scene.json").string() + " --script " + (dir / "script.json").string() +
                          " --dump-state " + (dir / "dump.json").string();
  const std::string inner = app + " > " + (dir / "out.txt").string() + " 2>&1 & p=$!; i=0; while [ ! -s " +
                            shot.string() + " ] && [ $i -lt 300 ]; do sleep 0.1; i=$((i+1)); done; sleep 0.3; " +
                            "kill -TERM $p; wait $p; echo \"exit=$?\"";
  const RunResult r = runCommand(xvfbRun() + "sh -c '" + inner + "'");
  const std::string out = readFile(dir / "out.txt");
  EXPECT_NE(r.output.find("exit=0"), std::string::npos) << r.output << out;
  EXPECT_NE(out.find("Window: 180x320"), std::string::npos) << out;
  EXPECT_NE(out.find("Window: close requested"), std::string::npos) << out;
  EXPECT_TRUE(std::filesystem::is_regular_file(dir / "dump.json")) << "the run did not end through its quit path";

  // The window is shrunk to fit the 640 x 480 display, but the picture keeps the world's size.
  const auto pic = decodePngFile(shot);
  ASSERT_NE(pic, nullptr) << out;
  EXPECT_EQ(pic->width(), 180);
  EXPECT_EQ(pic->height(), 320);
  EXPECT_EQ(pic->GetPixel(90, 160), Color(1, 1, 1, 1));
  EXPECT_EQ(pic->GetPixel(5, 5), Color(1, 0, 0, 1));
}

TEST(WindowRunner, SecondsBoundAWindowRun) {
  if (!haveXvfb()) GTEST_SKIP() << "xvfb-run is not installed; the window runner cannot be started here";
  TempDir dir;
  writeFile(dir / "scene.json", kRedSceneWithWhiteBox);
  const RunResult r = runApp("--seconds 0.5 --resolution 90x160 --data-dir " + dir.str() + " --scene " +
                                 (dir / "scene.json").string() + " --screenshot 0.1:" + (dir / "a.png").string(),
                             kNoLeakCheck + xvfbRun());
  const std::string& out = r.output;
  EXPECT_EQ(r.status, 0) << out;
  EXPECT_TRUE(std::filesystem::is_regular_file(dir / "a.png")) << out;
  EXPECT_EQ(out.find("close requested"), std::string::npos) << out;
}

// Without --resolution a headless run has a phone's full-HD screen and a window a smaller one.
TEST(WindowRunner, DefaultResolutionsDependOnTheRunner) {
  TempDir dir;
  writeFile(dir / "scene.json", kRedSceneWithWhiteBox);
  const std::string args =
      "--seconds 0.2 --data-dir " + dir.str() + " --scene " + (dir / "scene.json").string() + " --screenshot 0:";
  const RunResult headless = runApp("--scene levels --headless " + args + (dir / "h.png").string());
  ASSERT_EQ(headless.status, 0) << headless.output;
  const auto pic = decodePngFile(dir / "h.png");
  ASSERT_NE(pic, nullptr);
  EXPECT_EQ(pic->width(), 1080);
  EXPECT_EQ(pic->height(), 1920);
  if (!haveXvfb()) GTEST_SKIP() << "xvfb-run is not installed; the window runner cannot be started here";
  const RunResult window = runApp(args + (dir / "w.png").string(), kNoLeakCheck + xvfbRun());
  EXPECT_EQ(window.status, 0) << window.output;
  EXPECT_NE(window.output.find("Window: 720x1280"), std::string::npos) << window.output;
}

}  // namespace
}  // namespace tw::test
