// The drawing module's components and assets as content files name them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "engine/content/AssetStore.hpp"
#include "engine/content/ContentComponents.hpp"
#include "engine/content/SceneLoader.hpp"
#include "engine/render/Light.hpp"
#include "engine/render/RenderComponents.hpp"
#include "engine/render/RenderTexture.hpp"
#include "engine/render/SkyGradient.hpp"
#include "engine/render/TextMesh.hpp"
#include "tests/engine/render/DrawScene.hpp"
#include "tests/support/TempDir.hpp"

namespace tw {
namespace {

TEST(DrawContentTest, ASceneSetsCamerasLightsSkyAndLabelsAndTheirTextures) {
  // The scene file names component types by string, so both sets are registered before it is
  // loaded.
  registerContentComponents();
  registerRenderComponents();
  const test::TempDir tmp("tw-draw-");
  const std::filesystem::path& dir = tmp.path();
  std::filesystem::create_directories(dir / "textures");
  // The temporary stream closes at the end of the statement, so the file is complete before it is
  // read. The scene names it without the extension.
  std::ofstream(dir / "textures" / "capture.json") << R"({"width": 32, "height": 16})";
  std::ofstream(dir / "scene.json") << R"({"objects": [
    {"name": "Capture", "components": [
      {"type": "Camera", "targetTexture": "textures/capture", "depth": 2, "backgroundColor": [0, 1, 0, 1]},
      {"type": "SkyGradient", "topColor": "#0000FF", "bottomColor": "#FFFFFF"}]},
    {"name": "Sun", "transform": {"rotation": [90, 0, 0]},
     "components": [{"type": "Light", "lightType": 1, "intensity": 0.5, "color": "#FFEEDD"}]},
    {"name": "Label", "components": [{"type": "TextMesh", "text": "x2", "characterSize": 0.5, "fontSize": 20, "anchor": 7}]}]})";
  test::DrawScene s;
  // Rooted at the temporary directory and added before the load, so that "textures/capture" can be
  // found.
  s.world.addModule<AssetStore>(s.world, dir);
  loadSceneFile(s.world, dir / "scene.json");
  auto* cam = s.world.Find("Capture")->GetComponent<Camera>();
  ASSERT_NE(cam->targetTexture.get(), nullptr);
  EXPECT_EQ(cam->targetTexture->width(), 32);
  EXPECT_EQ(cam->targetTexture->height(), 16);
  EXPECT_EQ(cam->depth, 2.0f);
  EXPECT_EQ(cam->gameObject()->GetComponent<SkyGradient>()->topColor, Color::blue());
  const auto* sun = s.world.Find("Sun")->GetComponent<Light>();
  // The file gives the enum as a number: 1 is Directional, as 7 is LowerCenter for the label's
  // anchor below.
  EXPECT_EQ(sun->type, LightType::Directional);
  EXPECT_EQ(sun->intensity, 0.5f);
  const auto* label = s.world.Find("Label")->GetComponent<TextMesh>();
  EXPECT_EQ(label->text, "x2");
  EXPECT_FLOAT_EQ(label->lineHeight(), 1.0f);
  EXPECT_EQ(label->anchor, TextAnchor::LowerCenter);
  // The camera draws its gradient into the texture.
  s.frame();
  const auto& px = cam->targetTexture->pixels();
  // Four bytes a pixel, 32 pixels a row: row 15 starts at byte 1920, so 1922 is its first pixel's
  // blue and 1920 its red. The green background has no blue and the gradient's white end has full
  // red, so the two bounds together show the gradient, the right way up.
  EXPECT_GT(px[(15 * 32) * 4 + 2], 200);  // top row: blue
  EXPECT_LT(px[(15 * 32) * 4 + 0], 60);
}

}  // namespace
}  // namespace tw
