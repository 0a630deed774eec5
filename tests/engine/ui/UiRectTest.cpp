// Rectangle transforms: sizes from anchors, offsets, keeping the local position in step, content
// files and copies.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "engine/content/AssetStore.hpp"
#include "engine/content/ContentComponents.hpp"
#include "engine/content/Instantiate.hpp"
#include "engine/content/SceneLoader.hpp"
#include "engine/render/RenderComponents.hpp"
#include "engine/ui/UiComponents.hpp"
#include "tests/engine/ui/UiScene.hpp"
#include "tests/support/TempDir.hpp"

namespace tw {
namespace {

using test::UiScene;

TEST(UiRectTest, AnchorsStretchTheRectangleAroundItsPivot) {
  UiScene s;  // canvas 200 x 100
  RectTransform* rt = s.widget("Bar", {0, 0}, {0, 0});
  rt->setAnchorMin({0, 0.5f});
  rt->setAnchorMax({1, 0.5f});
  rt->setSizeDelta({-20, 30});
  rt->setPivot({0, 1});
  const Rect r = rt->rect();
  EXPECT_FLOAT_EQ(r.width, 180.0f);
  EXPECT_FLOAT_EQ(r.height, 30.0f);
  EXPECT_FLOAT_EQ(r.x, 0.0f);
  EXPECT_FLOAT_EQ(r.y, -30.0f);
  // Offsets are the corners against the anchor corners: the pivot on the left edge keeps that
  // edge on the left anchor, so all of the shrink is on the right.
  EXPECT_FLOAT_EQ(rt->offsetMin().x, 0.0f);
  EXPECT_FLOAT_EQ(rt->offsetMax().x, -20.0f);
  rt->setOffsetMax({-50, 0});
  EXPECT_FLOAT_EQ(rt->rect().width, 150.0f);
  EXPECT_FLOAT_EQ(rt->offsetMin().x, 0.0f);
  rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 60);
  EXPECT_FLOAT_EQ(rt->rect().width, 60.0f);
}

TEST(UiRectTest, MovingTheTransformMovesTheRectangle) {
  UiScene s;
  RectTransform* rt = s.widget("Box", {10, 5}, {20, 20});
  rt->setLocalPosition(rt->localPosition() + Vector3{7, -3, 0});
  EXPECT_FLOAT_EQ(rt->anchoredPosition().x, 17.0f);
  EXPECT_FLOAT_EQ(rt->anchoredPosition().y, 2.0f);
  rt->setPosition({150, 80, 0});  // world positions are screen pixels
  EXPECT_FLOAT_EQ(rt->anchoredPosition().x, 50.0f);
  EXPECT_FLOAT_EQ(rt->anchoredPosition().y, 30.0f);
  // A parent that grows carries an anchored child along at the next layout.
  RectTransform* parent = s.widget("Panel", {0, 0}, {100, 50});
  RectTransform* child = s.widget("Corner", {0, 0}, {10, 10}, parent);
  child->setAnchorMin({1, 1});
  child->setAnchorMax({1, 1});
  parent->setSizeDelta({160, 50});
  s.step();
  s.events->layout();
  EXPECT_FLOAT_EQ(child->position().x, 100.0f + 80.0f);
  EXPECT_FLOAT_EQ(child->anchoredPosition().x, 0.0f);
}

class UiRectContentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    registerContentComponents();
    registerRenderComponents();
    registerUiComponents();
  }
  test::TempDir tmp_{"tw-ui-"};
  std::filesystem::path dir_ = tmp_.path();
};

TEST_F(UiRectContentTest, AScenePlacesWidgetsAndACopyKeepsTheirPlaces) {
  std::ofstream(dir_ / "ui.json") << R"({"objects": [
    {"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas", "referenceResolution": [400, 200]}],
     "children": [
       {"name": "Retry", "components": [
         {"type": "RectTransform", "anchorMin": [1, 0], "anchorMax": [1, 0], "pivot": [1, 0],
          "sizeDelta": [80, 40], "anchoredPosition": [-10, 10]},
         {"type": "Image", "color": "#FF9500"},
         {"type": "Button"}]}]}]})";
  UiScene s;
  s.world.addModule<AssetStore>(s.world, dir_);
  loadSceneFile(s.world, dir_ / "ui.json");
  GameObject* retry = s.world.Find("Retry");
  ASSERT_NE(retry, nullptr);
  auto* rt = dynamic_cast<RectTransform*>(retry->transform());
  ASSERT_NE(rt, nullptr);
  Vector3 c[4];
  s.events->layout();
  rt->GetWorldCorners(c);
  // 400 x 200 units on 200 x 100 pixels: 40 x 20 pixels, 5 from the lower-right corner.
  EXPECT_FLOAT_EQ(c[0].x, 155.0f);
  EXPECT_FLOAT_EQ(c[0].y, 5.0f);
  EXPECT_FLOAT_EQ(c[2].x, 195.0f);
  EXPECT_FLOAT_EQ(c[2].y, 25.0f);

  GameObject* copy = Instantiate(retry, retry->transform()->parent());
  auto* crt = dynamic_cast<RectTransform*>(copy->transform());
  ASSERT_NE(crt, nullptr);
  EXPECT_EQ(crt->anchoredPosition(), (Vector2{-10, 10}));
  EXPECT_EQ(crt->sizeDelta(), (Vector2{80, 40}));
  EXPECT_EQ(crt->pivot(), (Vector2{1, 0}));
  s.events->layout();
  crt->GetWorldCorners(c);
  EXPECT_FLOAT_EQ(c[0].x, 155.0f);
}

}  // namespace
}  // namespace tw
