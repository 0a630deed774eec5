// Scroll views: following the drag, stopping or springing back at the ends, flicks.
#include <gtest/gtest.h>

#include "engine/ui/ScrollRect.hpp"
#include "tests/engine/ui/UiScene.hpp"

namespace tw {
namespace {

using test::UiScene;

// A 100 x 100 viewport over a 100 x 300 list whose top starts at the viewport's top.
struct ScrollFixture {
  UiScene s{200, 200};
  ScrollRect* scroll = nullptr;
  RectTransform* content = nullptr;

  explicit ScrollFixture(ScrollRect::MovementType type, bool inertia = false) {
    Image* view = s.image("View", {0, 0}, {100, 100}, Color::white());
    scroll = view->gameObject()->AddComponent<ScrollRect>();
    content = s.widget("Content", {0, 0}, {100, 300}, view->transform());
    content->setAnchorMin({0, 1});
    content->setAnchorMax({1, 1});
    content->setPivot({0.5f, 1});
    content->setSizeDelta({0, 300});
    content->setAnchoredPosition({0, 0});
    scroll->content = content;
    scroll->movementType = type;
    scroll->inertia = inertia;
  }
  float y() const { return content->anchoredPosition().y; }
  void drag(Vector2 from, Vector2 to, int steps = 4) {
    s.press(from);
    for (int i = 1; i <= steps; ++i) s.moveTo(from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps)));
    s.release(to);
  }
  void settle(int frames = 120) {
    for (int i = 0; i < frames; ++i) s.step();
  }
};

TEST(UiScrollTest, TheContentFollowsTheDragAlongItsAxisAndClampedStopsAtTheEnds) {
  ScrollFixture f(ScrollRect::MovementType::Clamped);
  f.drag({100, 100}, {110, 160});
  EXPECT_FLOAT_EQ(f.y(), 60.0f);
  EXPECT_FLOAT_EQ(f.content->anchoredPosition().x, 0.0f);  // content as wide as the view: nothing to scroll sideways
  f.drag({100, 100}, {100, 300});
  EXPECT_FLOAT_EQ(f.y(), 200.0f);  // the list's bottom reached the viewport's bottom
  EXPECT_FLOAT_EQ(f.scroll->verticalNormalizedPosition(), 0.0f);
  f.drag({100, 140}, {100, -100});
  EXPECT_FLOAT_EQ(f.y(), 0.0f);
  EXPECT_FLOAT_EQ(f.scroll->verticalNormalizedPosition(), 1.0f);
}

TEST(UiScrollTest, ElasticContentGivesPastTheEndAndSpringsBack) {
  ScrollFixture f(ScrollRect::MovementType::Elastic);
  f.s.press({100, 100});
  f.s.moveTo({100, 80});
  f.s.moveTo({100, 40});
  // Pulled 60 past the top, it moved less than that.
  EXPECT_LT(f.y(), 0.0f);
  EXPECT_GT(f.y(), -60.0f);
  f.s.release({100, 40});
  f.settle();
  EXPECT_NEAR(f.y(), 0.0f, 0.5f);
}

TEST(UiScrollTest, WithInertiaAFlickKeepsGoingThenComesToRest) {
  ScrollFixture f(ScrollRect::MovementType::Clamped, true);
  f.drag({100, 50}, {100, 110}, 3);
  const float released = f.y();
  f.settle(10);
  const float coasting = f.y();
  EXPECT_GT(coasting, released);
  f.settle(300);
  const float rest = f.y();
  f.settle(10);
  EXPECT_FLOAT_EQ(f.y(), rest);
  EXPECT_LE(rest, 200.0f);
}

TEST(UiScrollTest, SettingTheNormalizedPositionMovesTheContent) {
  ScrollFixture f(ScrollRect::MovementType::Clamped);
  f.scroll->setVerticalNormalizedPosition(0.0f);
  EXPECT_FLOAT_EQ(f.y(), 200.0f);
  f.scroll->setVerticalNormalizedPosition(0.5f);
  EXPECT_FLOAT_EQ(f.y(), 100.0f);
}

}  // namespace
}  // namespace tw
