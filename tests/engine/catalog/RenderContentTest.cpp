// The drawing module's components and assets as content files name them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/catalog/EngineComponents.hpp"
#include "engine/content/AssetStore.hpp"
#include "engine/content/ComponentRegistry.hpp"
#include "engine/content/ContentError.hpp"
#include "engine/content/SceneLoader.hpp"
#include "engine/core/Log.hpp"
#include "engine/render/ImageCodec.hpp"
#include "engine/render/Light.hpp"
#include "engine/render/RenderTexture.hpp"
#include "engine/render/SkyGradient.hpp"
#include "engine/render/Sprite.hpp"
#include "engine/render/TextMesh.hpp"
#include "engine/render/Texture2D.hpp"
#include "tests/engine/render/DrawScene.hpp"
#include "tests/support/TempDir.hpp"

namespace tw {
namespace {

class RenderContentTest : public ::testing::Test {
 protected:
  void SetUp() override { registerEngineComponents(ComponentRegistry::instance()); }
  test::TempDir tmp_{"tw-draw-"};
  // A reference into tmp_, so it must stay declared after it: members are initialised in the order
  // of their declaration.
  const std::filesystem::path& dir_ = tmp_.path();
};

// Loads one scene that names a texture asset, reads the fields back from the components, then
// draws a frame to see that the camera, its gradient and its target work together.
TEST_F(RenderContentTest, ASceneSetsCamerasLightsSkyAndLabelsAndTheirTextures) {
  std::filesystem::create_directories(dir_ / "textures");
  std::ofstream(dir_ / "textures" / "capture.json") << R"({"width": 32, "height": 16})";
  std::ofstream(dir_ / "scene.json") << R"({"objects": [
    {"name": "Capture", "components": [
      {"type": "Camera", "targetTexture": "textures/capture", "depth": 2, "backgroundColor": [0, 1, 0, 1]},
      {"type": "SkyGradient", "topColor": "#0000FF", "bottomColor": "#FFFFFF"}]},
    {"name": "Sun", "transform": {"rotation": [90, 0, 0]},
     "components": [{"type": "Light", "lightType": 1, "intensity": 0.5, "color": "#FFEEDD"}]},
    {"name": "Label", "components": [{"type": "TextMesh", "text": "x2", "characterSize": 0.5, "fontSize": 20, "anchor": 7}]}]})";
  test::DrawScene s;
  // The store joins the world before the scene is loaded, because "textures/capture" in the scene
  // is the name of an asset that has to be found.
  s.world.addModule<AssetStore>(s.world, dir_);
  loadSceneFile(s.world, dir_ / "scene.json");
  auto* cam = s.world.Find("Capture")->GetComponent<Camera>();
  ASSERT_NE(cam->targetTexture.get(), nullptr);
  EXPECT_EQ(cam->targetTexture->width(), 32);
  EXPECT_EQ(cam->targetTexture->height(), 16);
  EXPECT_EQ(cam->depth, 2.0f);
  EXPECT_EQ(cam->gameObject()->GetComponent<SkyGradient>()->topColor, Color::blue());
  const auto* sun = s.world.Find("Sun")->GetComponent<Light>();
  // Content calls this field lightType, since the key "type" already names the component. The
  // number 1 selects Directional.
  EXPECT_EQ(sun->type, LightType::Directional);
  EXPECT_EQ(sun->intensity, 0.5f);
  const auto* label = s.world.Find("Label")->GetComponent<TextMesh>();
  EXPECT_EQ(label->text, "x2");
  // A characterSize of 0.5 with a fontSize of 20 comes to a line height of 1.0.
  EXPECT_FLOAT_EQ(label->lineHeight(), 1.0f);
  EXPECT_EQ(label->anchor, TextAnchor::LowerCenter);
  // The camera draws its gradient into the texture.
  s.frame();
  // Pixels take four bytes each and rows run from the bottom up, so the top of the 16 rows is row
  // 15. Its first pixel starts at 15 * 32 * 4 = 1920, with red at +0 and blue at +2. Low red
  // matters as much as high blue: the white at the bottom of the gradient is high in both, and the
  // green background would have no blue.
  const auto& px = cam->targetTexture->pixels();
  EXPECT_GT(px[(15 * 32) * 4 + 2], 200);  // top row: blue
  EXPECT_LT(px[(15 * 32) * 4 + 0], 60);
}

TEST_F(RenderContentTest, TheAssetStoreFindsSpritesByPathWithoutExtension) {
  std::filesystem::create_directories(dir_ / "sprites");
  // The picture is made here, so the test needs no image from the assets. Its width of 4 is what
  // shows later that the right file was read.
  const auto png = EncodeToPNG(Texture2D(4, 2));
  std::ofstream(dir_ / "sprites" / "flag.png", std::ios::binary)
      .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  // The rectangle fills only the left half, so a width of 100 shows that the picture takes the
  // size of the drawing and not that of its shapes.
  std::ofstream(dir_ / "sprites" / "badge.svg")
      << R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="50" viewBox="0 0 100 50">)"
      << R"(<rect x="0" y="0" width="50" height="50" fill="#00ff00"/></svg>)";
  std::ofstream(dir_ / "sprites" / "broken.png") << "not a picture";
  World world;
  AssetStore store(world, dir_);
  auto* flag = store.load<Sprite>("sprites/flag");
  ASSERT_NE(flag, nullptr);
  EXPECT_EQ(flag->texture()->width(), 4);
  auto* badge = store.load<Sprite>("sprites/badge");
  ASSERT_NE(badge, nullptr);
  EXPECT_EQ(badge->texture()->width(), 100);
  EXPECT_EQ(store.load<Sprite>("sprites/flag"), flag);  // loaded once
  // These bytes are not even the start of a PNG, so the load itself fails. A file that starts as a
  // PNG and then breaks off gets past this point, as the next test shows.
  EXPECT_THROW(store.load<Sprite>("sprites/broken"), ContentError);
}

TEST_F(RenderContentTest, ASpriteIsDecodedWhenFirstDrawnAndABadOneSaysSoOnce) {
  std::filesystem::create_directories(dir_ / "sprites");
  // Twenty bytes are cut from this encoding: the 8 byte signature, the 8 byte head of the IHDR
  // chunk and the 4 byte width. That is enough to be recognised as a PNG but not to be decoded.
  const auto png = EncodeToPNG(Texture2D(4, 2));
  // A PNG in its first bytes only: the file is what it says, its pixels are not there.
  std::ofstream(dir_ / "sprites" / "torn.png", std::ios::binary).write(reinterpret_cast<const char*>(png.data()), 20);
  World world;
  AssetStore store(world, dir_);
  // Capturing starts before the load, so the empty log below shows that loading alone reports
  // nothing.
  LogCapture log;
  auto* torn = store.load<Sprite>("sprites/torn");
  ASSERT_NE(torn, nullptr);
  EXPECT_TRUE(log.lines().empty());
  // The first call tries to decode, logs the failure and returns null. The second returns null
  // again without another line, so a sprite asked for in every frame would not flood the log.
  EXPECT_EQ(torn->texture(), nullptr);
  EXPECT_EQ(torn->texture(), nullptr);
  EXPECT_EQ(log.count("torn.png"), 1);
}

}  // namespace
}  // namespace tw
