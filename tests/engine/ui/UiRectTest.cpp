// Rectangle transforms: sizes from anchors, offsets, keeping the local position in step.
#include <gtest/gtest.h>

#include "tests/engine/ui/UiScene.hpp"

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

// Values set with the layout held end where they end set one by one, a move of the transform
// before them adopted as it is without the hold; with nothing set the release moves nothing.
TEST(UiRectTest, AHeldLayoutEndsWhereOneByOneEnds) {
  UiScene s;
  auto setAll = [](RectTransform* rt) {
    rt->setAnchorMin({0.25f, 0});
    rt->setAnchorMax({0.75f, 1});
    rt->setPivot({0, 1});
    rt->setSizeDelta({-10, 20});
    rt->setOffsetMin({3, 4});
  };
  RectTransform* oneByOne = s.widget("OneByOne", {10, 5}, {20, 20});
  RectTransform* held = s.widget("Held", {10, 5}, {20, 20});
  for (RectTransform* rt : {oneByOne, held}) rt->setLocalPosition(rt->localPosition() + Vector3{7, -3, 0});
  setAll(oneByOne);
  held->holdLayout();
  setAll(held);
  held->releaseLayout();
  EXPECT_EQ(held->localPosition(), oneByOne->localPosition());
  EXPECT_EQ(held->anchoredPosition(), oneByOne->anchoredPosition());
  EXPECT_EQ(held->rect().width, oneByOne->rect().width);
  EXPECT_EQ(held->rect().y, oneByOne->rect().y);

  RectTransform* untouched = s.widget("Untouched", {10, 5}, {20, 20});
  const Vector3 placed = untouched->localPosition() + Vector3{1, 2, 0};
  untouched->setLocalPosition(placed);
  untouched->holdLayout();
  untouched->releaseLayout();
  EXPECT_EQ(untouched->localPosition(), placed);
}

}  // namespace
}  // namespace tw
