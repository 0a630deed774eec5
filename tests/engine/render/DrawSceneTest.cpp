// What a camera shows: meshes in front of it, hidden ones, clipping, lighting, blending, text and
// lines, targets, and when a headless world draws at all.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>

#include "engine/anim/LineRenderer.hpp"
#include "engine/render/DrawList.hpp"
#include "engine/render/Light.hpp"
#include "engine/render/ReadPixels.hpp"
#include "engine/render/RenderTexture.hpp"
#include "engine/render/SkyGradient.hpp"
#include "engine/render/TextMesh.hpp"
#include "engine/render/Texture2D.hpp"
#include "tests/engine/render/DrawScene.hpp"

namespace tw {
namespace {

using test::DrawScene;
using test::isBlack;
using test::isBlue;
using test::isGreen;
using test::isRed;

TEST(DrawSceneTest, ARedBoxInFrontOfTheCameraColoursTheCentre) {
  DrawScene s;
  s.mesh(PrimitiveMesh::Cube, {0, 0, 5}, Color::red());
  s.frame();
  EXPECT_TRUE(isRed(s.centre())) << s.centre().r << " " << s.centre().g << " " << s.centre().b;
  // A unit box at 5 m covers about a fifth of a 60 degree view: the corners stay background.
  EXPECT_TRUE(isBlack(s.pixel(2, 2)));
  EXPECT_TRUE(isBlack(s.pixel(61, 61)));
}

struct HiddenCase {
  const char* name;
  std::function<void(DrawScene&, MeshRenderer&)> arrange;
};

class DrawHiddenTest : public ::testing::TestWithParam<HiddenCase> {};

TEST_P(DrawHiddenTest, DrawsNothing) {
  DrawScene s;
  MeshRenderer* box = s.mesh(PrimitiveMesh::Cube, {0, 0, 5}, Color::red());
  GetParam().arrange(s, *box);
  s.frame();
  EXPECT_TRUE(isBlack(s.centre()));
  EXPECT_EQ(s.render->stats().triangles, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DrawHiddenTest,
    ::testing::Values(HiddenCase{"BehindTheCamera",
                                 [](DrawScene&, MeshRenderer& b) {
                                   b.transform()->setPosition({0, 0, -5});
                                 }},
                      HiddenCase{"BeyondTheFarPlane", [](DrawScene& s, MeshRenderer&) { s.camera->farClipPlane = 3; }},
                      HiddenCase{"OnAnInactiveObject",
                                 [](DrawScene&, MeshRenderer& b) { b.gameObject()->SetActive(false); }},
                      HiddenCase{"WithTheRendererDisabled", [](DrawScene&, MeshRenderer& b) { b.setEnabled(false); }},
                      HiddenCase{"Destroyed", [](DrawScene& s, MeshRenderer& b) { s.world.Destroy(b.gameObject()); }},
                      HiddenCase{"OffToTheSide",
                                 [](DrawScene&, MeshRenderer& b) {
                                   b.transform()->setPosition({50, 0, 5});
                                 }}),
    [](const auto& info) { return std::string(info.param.name); });

// The near box is drawn before or after the far one; either way it hides it.
class DrawOcclusionTest : public ::testing::TestWithParam<bool> {};

TEST_P(DrawOcclusionTest, ANearerObjectHidesAFartherOne) {
  DrawScene s;
  if (GetParam()) s.mesh(PrimitiveMesh::Cube, {0, 0, 4}, Color::red());
  s.mesh(PrimitiveMesh::Sphere, {0, 0, 9}, Color::blue(), {6, 6, 6});
  if (!GetParam()) s.mesh(PrimitiveMesh::Cube, {0, 0, 4}, Color::red());
  s.frame();
  EXPECT_TRUE(isRed(s.centre()));
  // Beside the small box the big sphere shows.
  EXPECT_TRUE(isBlue(s.pixel(32, 14)));
}

INSTANTIATE_TEST_SUITE_P(Orders, DrawOcclusionTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "NearFirst" : "FarFirst"; });

TEST(DrawSceneTest, BoxesThatInterpenetrateShowWhicheverIsInFrontAtEachPixel) {
  DrawScene s;
  // Two long boxes crossing in an X seen from above-ish: each is nearer over part of the picture.
  MeshRenderer* a = s.mesh(PrimitiveMesh::Cube, {0, 0, 6}, Color::red(), {0.5f, 0.5f, 8});
  a->transform()->setEulerAngles({0, 40, 0});
  MeshRenderer* b = s.mesh(PrimitiveMesh::Cube, {0, 0, 6}, Color::green(), {0.5f, 0.5f, 8});
  b->transform()->setEulerAngles({0, -40, 0});
  s.frame();
  // The red box runs from near-left to far-right, so it is in front on the left half.
  EXPECT_TRUE(isRed(s.pixel(14, 32)));
  EXPECT_TRUE(isGreen(s.pixel(50, 32)));
}

TEST(DrawSceneTest, AFloorReachingBehindTheCameraIsClippedNotLost) {
  DrawScene s;
  // The floor passes under the camera: its triangles cross the near plane.
  s.mesh(PrimitiveMesh::Plane, {0, -1, 0}, Color::green(), {10, 1, 10});
  s.frame();
  EXPECT_TRUE(isGreen(s.pixel(32, 2)));
  EXPECT_TRUE(isGreen(s.pixel(2, 20)));
  EXPECT_TRUE(isBlack(s.pixel(32, 60)));
}

TEST(DrawSceneTest, BackFacesAreNotDrawnButAMirroredObjectStillShowsItsFront) {
  DrawScene s;
  // A plane faces +Y: seen from below it is invisible.
  s.mesh(PrimitiveMesh::Plane, {0, 1, 5}, Color::green());
  // Mirrored along X: its triangles wind the other way and must still show.
  s.mesh(PrimitiveMesh::Cube, {0, 0, 5}, Color::red(), {-1, 1, 1});
  s.frame();
  EXPECT_TRUE(isBlack(s.pixel(32, 60)));
  EXPECT_TRUE(isRed(s.centre()));
}

TEST(DrawSceneTest, AFaceTurnedToTheLightIsBrighterThanOneTurnedAway) {
  auto redAt = [](Vector3 lightEuler) {
    DrawScene s;
    s.mesh(PrimitiveMesh::Cube, {0, 0, 5}, Color::red());
    GameObject* sun = s.world.CreateGameObject("Sun");
    sun->transform()->setEulerAngles(lightEuler);
    sun->AddComponent<Light>();
    s.frame();
    return s.centre().r;
  };
  // Light travelling along +Z hits the face the camera sees; along -Z it lights the back.
  const float lit = redAt({0, 0, 0}), unlit = redAt({0, 180, 0});
  EXPECT_GT(lit, 0.95f);
  EXPECT_LT(unlit, 0.5f);
  EXPECT_GT(unlit, 0.2f);  // ambient light still shows it
}

TEST(DrawSceneTest, AHalfTransparentObjectLetsWhatIsBehindShowThrough) {
  DrawScene s;
  s.mesh(PrimitiveMesh::Cube, {0, 0, 8}, Color::blue(), {4, 4, 1});
  s.mesh(PrimitiveMesh::Cube, {0, 0, 4}, Color{1, 0, 0, 0.5f});
  s.frame();
  const Color c = s.centre();
  EXPECT_GT(c.r, 0.2f);
  EXPECT_GT(c.b, 0.2f);
}

// A second camera that sees only the far box (its near plane is past the near one) draws over the
// first camera's picture: without clearing, the first camera's depth still hides the far box
// behind the near one; clearing depth lets it through.
TEST(DrawSceneTest, ACameraThatDoesNotClearDrawsAgainstTheDepthTheCameraBeforeLeft) {
  for (const auto& [flags, farShows] :
       {std::pair{CameraClearFlags::Nothing, false}, std::pair{CameraClearFlags::Depth, true}}) {
    DrawScene s(64, 512);  // tall enough for the picture to be drawn in several bands
    s.mesh(PrimitiveMesh::Cube, {0, 0, 3}, Color::red());
    s.mesh(PrimitiveMesh::Cube, {0, 0, 6}, Color::blue(), {3, 3, 1});
    GameObject* go = s.world.CreateGameObject("Second Camera");
    auto* second = go->AddComponent<Camera>();
    second->depth = 1;
    second->nearClipPlane = 4.5f;
    second->clearFlags = flags;
    s.frame();
    EXPECT_EQ(isBlue(s.centre()), farShows) << static_cast<int>(flags);
    EXPECT_EQ(isRed(s.centre()), !farShows) << static_cast<int>(flags);
  }
}

TEST(DrawSceneTest, TheCameraClearsToItsBackgroundOrItsSkyGradient) {
  DrawScene s;
  s.camera->backgroundColor = {0.2f, 0.4f, 0.6f, 1.0f};
  s.frame();
  EXPECT_NEAR(s.centre().b, 0.6f, 0.01f);
  auto* sky = s.camera->gameObject()->AddComponent<SkyGradient>();
  sky->topColor = Color::blue();
  sky->bottomColor = Color::green();
  s.frame();
  EXPECT_TRUE(isBlue(s.pixel(5, 63)));
  EXPECT_TRUE(isGreen(s.pixel(5, 0)));
}

// Bands drawn on several threads give the picture one thread gives: a sky, solid, smooth and
// see-through surfaces, text, a second camera drawing against the depth the first left, and an
// overlay drawn in the second camera's bands.
TEST(DrawSceneTest, TheScreenIsTheSameWhateverTheNumberOfDrawThreads) {
  std::vector<std::uint8_t> glyphs(61 * 23);
  for (std::size_t i = 0; i < glyphs.size(); ++i) glyphs[i] = static_cast<std::uint8_t>(i * 29);
  std::vector<std::vector<std::uint8_t>> screens;
  for (const int threads : {1, 4}) {
    DrawScene s(96, 640);
    s.render->setDrawThreads(threads);
    ASSERT_EQ(s.render->drawThreads(), threads);
    s.camera->gameObject()->AddComponent<SkyGradient>();
    for (int i = 0; i < 12; ++i)
      s.mesh(i % 2 ? PrimitiveMesh::Sphere : PrimitiveMesh::Capsule,
             {static_cast<float>(i % 3) - 1.0f, static_cast<float>(i) * 0.9f - 5.0f, 8.0f + static_cast<float>(i % 4)},
             Color{0.2f + 0.06f * static_cast<float>(i), 0.5f, 0.9f, 1});
    s.mesh(PrimitiveMesh::Cube, {0, 0, 7}, Color{1, 0.5f, 0, 0.5f}, {3, 8, 0.5f});
    GameObject* label = s.world.CreateGameObject("Label");
    label->transform()->setPosition({0, 1, 6});
    label->AddComponent<TextMesh>()->text = "BANDS";
    auto* second = s.world.CreateGameObject("Second Camera")->AddComponent<Camera>();
    second->depth = 1;
    second->clearFlags = CameraClearFlags::Nothing;
    s.render->addOverlay([&glyphs](DrawList& ui) {
      ui.fillRect(-4.0f, 300.3f, 100.0f, 351.7f, Color{0, 0, 0, 0.4f});
      ui.setClip({10, 320, 80, 500});
      ui.blit(5.0f, 310.0f, 90.0f, 410.0f, {glyphs.data(), 61, 23, 1, false}, 0, 0, 1, 1, Color::white());
      ui.resetClip();
    });
    s.frame();
    const PixelBuffer& screen = s.render->screen();
    screens.emplace_back(screen.bytes(), screen.bytes() + screen.pixelCount() * 4);
  }
  EXPECT_TRUE(screens[0] == screens[1]);
}

TEST(DrawSceneTest, ThreeDimensionalTextDrawsNearItsObject) {
  DrawScene s;
  GameObject* label = s.world.CreateGameObject("Label");
  label->transform()->setPosition({0, 0, 5});
  auto* tm = label->AddComponent<TextMesh>();
  tm->text = "HELLO";
  tm->characterSize = 1.0f;
  s.frame();
  int lit = 0, outside = 0;
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x)
      if (s.pixel(x, y).r > 0.5f) (y > 20 && y < 44 ? lit : outside)++;
  EXPECT_GT(lit, 20);
  EXPECT_EQ(outside, 0);
}

TEST(DrawSceneTest, ALineRendererDrawsItsSegments) {
  DrawScene s;
  auto* line = s.world.CreateGameObject("Line")->AddComponent<LineRenderer>();
  line->positions = {{-10, 0, 10}, {10, 0, 10}};
  line->width = 0.5f;
  line->color = Color::green();
  s.frame();
  EXPECT_TRUE(isGreen(s.pixel(5, 32)));
  EXPECT_TRUE(isGreen(s.pixel(58, 32)));
  EXPECT_TRUE(isBlack(s.pixel(32, 50)));
}

TEST(DrawSceneTest, AHeadlessWorldDrawsOnlyTheFramesItIsAskedFor) {
  DrawScene s;
  s.world.step(1.0f / 60.0f);
  EXPECT_EQ(s.render->screenFrame(), -1);
  s.frame();
  EXPECT_EQ(s.render->screenFrame(), s.world.time().frameCount);
  s.world.step(1.0f / 60.0f);
  EXPECT_EQ(s.render->screenFrame(), s.world.time().frameCount - 1);
  s.render->setContinuous(true);
  s.world.step(1.0f / 60.0f);
  EXPECT_EQ(s.render->screenFrame(), s.world.time().frameCount);
}

TEST(DrawSceneTest, ACameraWithATargetTextureDrawsIntoItAndNotOnTheScreen) {
  DrawScene s;
  RenderTexture target(16, 16);
  GameObject* go = s.world.CreateGameObject("Capture");
  go->transform()->setPosition({100, 0, 0});
  auto* cam = go->AddComponent<Camera>();
  cam->targetTexture = &target;
  cam->backgroundColor = Color::black();
  s.mesh(PrimitiveMesh::Cube, {100, 0, 5}, Color::green());
  s.frame();
  const std::uint8_t* p = target.pixels().data() + (8 * 16 + 8) * 4;
  EXPECT_GT(p[1], 128);
  EXPECT_LT(p[0], 25);
  EXPECT_TRUE(isBlack(s.centre()));
}

TEST(DrawSceneTest, ReadPixelsCopiesFromTheActiveTextureOrTheScreen) {
  DrawScene s;
  s.mesh(PrimitiveMesh::Cube, {0, 0, 5}, Color::red());
  RenderTexture target(8, 8);
  GameObject* go = s.world.CreateGameObject("Capture");
  go->transform()->setPosition({100, 0, 0});
  auto* cam = go->AddComponent<Camera>();
  cam->targetTexture = &target;
  cam->backgroundColor = Color::green();
  s.world.step(1.0f / 60.0f);  // a headless frame: nothing drawn yet

  // From the texture: its camera draws now.
  Texture2D fromTexture(4, 4);
  RenderTexture::setActive(&target);
  ReadPixels(fromTexture, {2, 2, 4, 4}, 0, 0);
  RenderTexture::setActive(nullptr);
  EXPECT_TRUE(isGreen(fromTexture.GetPixel(0, 0)));
  EXPECT_TRUE(isGreen(fromTexture.GetPixel(3, 3)));

  // From the screen, placed at an offset and trimmed to the destination.
  Texture2D fromScreen(4, 4);
  ReadPixels(fromScreen, {30, 30, 4, 4}, 2, 2);
  EXPECT_TRUE(isRed(fromScreen.GetPixel(2, 2)));
  EXPECT_TRUE(isRed(fromScreen.GetPixel(3, 3)));
  EXPECT_EQ(fromScreen.GetPixel(0, 0).a, 0.0f);  // untouched
}

TEST(DrawSceneTest, RenderingACameraByHandDrawsItsTextureAtOnce) {
  DrawScene s;
  RenderTexture target(8, 8);
  s.camera->targetTexture = &target;
  s.camera->backgroundColor = Color::blue();
  s.camera->Render();
  EXPECT_EQ(target.pixels()[2], 255);
  EXPECT_EQ(target.pixels()[0], 0);
  EXPECT_EQ(s.render->screenFrame(), -1);  // the screen was not drawn for it
}

TEST(DrawSceneTest, TemporaryTexturesAreReusedOnceReleased) {
  RenderTexture* a = RenderTexture::GetTemporary(32, 16);
  RenderTexture* b = RenderTexture::GetTemporary(32, 16);
  EXPECT_NE(a, b);
  RenderTexture::ReleaseTemporary(a);
  EXPECT_EQ(RenderTexture::GetTemporary(32, 16), a);
  RenderTexture* other = RenderTexture::GetTemporary(8, 8);
  EXPECT_NE(other, a);
  EXPECT_EQ(other->width(), 8);
  RenderTexture::ReleaseTemporary(a);
  RenderTexture::ReleaseTemporary(b);
  RenderTexture::ReleaseTemporary(other);
}

}  // namespace
}  // namespace tw
