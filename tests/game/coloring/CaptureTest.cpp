// The screenshot component: one camera at a chosen size into DATA/screenshots/WxH.png.
#include <gtest/gtest.h>

#include "engine/core/GameObject.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/ImageCodec.hpp"
#include "engine/render/RenderModule.hpp"
#include "game/coloring/Capture.hpp"
#include "tests/support/TempDir.hpp"

namespace tw {
namespace {

// The request and the picture are one frame apart: MakeScreenshot only records the size, and the
// next world step renders and writes the file.
TEST(Capture, AScreenshotIsTakenOnTheNextFrameOverOpaqueBlackAndTheCameraIsSwitchedOff) {
  test::TempDir dir;
  World world;
  world.application().persistentDataPath = dir.path();
  world.addModule<RenderModule>(world);
  GameObject* camGo = world.CreateGameObject("Shot Camera");
  auto* cam = camGo->AddComponent<Camera>();
  // A visible colour with alpha 0 separates the two outcomes: its channels sum to 1.2, far above
  // the 0.05 allowed for black below.
  cam->backgroundColor = Color(0.2f, 0.4f, 0.6f, 0.0f);
  auto* capture = world.CreateGameObject("Capture")->AddComponent<Capture>();
  capture->_cam = cam;
  EXPECT_EQ(capture->_width, 1);
  EXPECT_EQ(capture->_height, 1);
  world.step(1.0f / 60.0f);
  // A step without a request must not even create the folder.
  EXPECT_FALSE(std::filesystem::exists(dir / "screenshots"));

  capture->MakeScreenshot(64, 32);
  world.step(1.0f / 60.0f);
  EXPECT_FALSE(capture->_make_screenshot);
  const std::string bytes = test::readFile(dir / "screenshots" / "64x32.png");
  const auto shot = DecodePNG(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
  ASSERT_NE(shot, nullptr);
  EXPECT_EQ(shot->width(), 64);
  EXPECT_EQ(shot->height(), 32);
  const Color c = shot->GetPixel(10, 10);
  EXPECT_LT(c.r + c.g + c.b, 0.05f);
  EXPECT_GT(c.a, 0.99f);
  // After the shot the camera object is inactive and no longer holds the render texture, so
  // another shot starts from a fresh request.
  EXPECT_FALSE(camGo->activeSelf());
  EXPECT_EQ(cam->targetTexture.get(), nullptr);
}

}  // namespace
}  // namespace tw
