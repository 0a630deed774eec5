// Where pointer presses go: the topmost widget under the pointer and the handlers above it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/EventHandlers.hpp"
#include "engine/ui/ScrollRect.hpp"
#include "engine/ui/Text.hpp"
#include "tests/engine/ui/UiScene.hpp"

namespace tw {
namespace {

using test::UiScene;

// One screen point and the number of clicks the button must have counted after a press and release
// there.
struct PointCase {
  const char* name;
  Vector2 at;
  int clicks;
};

// The fixture holds nothing. The test body builds a new UiScene for each point, so no pointer
// state carries over from one case to the next.
class UiClickTest : public ::testing::TestWithParam<PointCase> {};

TEST_P(UiClickTest, AClickReachesTheButtonUnderThePointerOnly) {
  UiScene s;
  int clicks = 0;
  s.button("Play", {0, 0}, {60, 30}, &clicks);  // x 70..130, y 35..65
  s.click(GetParam().at);
  EXPECT_EQ(clicks, GetParam().clicks);
}

// The points sit close to the edges of the rectangle: x 71 is in and 69 is out, y 64 is in and
// 65.5 is out, so y grows upwards. The lambda makes each name part of the test's name, so names
// must be unique and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(Points, UiClickTest,
                         ::testing::Values(PointCase{"Centre", {100, 50}, 1}, PointCase{"InsideCorner", {71, 64}, 1},
                                           PointCase{"JustLeft", {69, 50}, 0}, PointCase{"JustAbove", {100, 65.5f}, 0},
                                           PointCase{"FarAway", {10, 10}, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(UiEventsTest, TheTopmostWidgetTakesThePressAndALabelPassesItToItsButton) {
  UiScene s;
  int below = 0, above = 0;
  s.button("Below", {0, 0}, {60, 30}, &below);
  Button* top = s.button("Above", {20, 0}, {60, 30}, &above);  // later sibling: drawn over
  // Being a child of the upper button, the label is centred on it and covers x 110..130, y 45..55.
  // That leaves x 105 below free for a press that meets both buttons but not the label.
  Text* label = s.widget("Label", {0, 0}, {20, 10}, top->transform())->gameObject()->AddComponent<Text>();
  label->text = "OK";
  s.click({105, 50});  // where both overlap
  EXPECT_EQ(above, 1);
  EXPECT_EQ(below, 0);
  s.click({120, 50});  // on the label
  EXPECT_EQ(above, 2);
  s.click({75, 50});  // only the lower one is there
  EXPECT_EQ(below, 1);
  // The raycast reports the object that was hit, the label, although the click at this point was
  // counted by the button that is its parent.
  EXPECT_EQ(s.events->raycast({120, 50}), label->gameObject());
}

// The conditions are broken one at a time and restored before the next. The last click counts,
// which shows that the zeros before it come from those conditions and not from a scene where
// nothing can be clicked.
TEST(UiEventsTest, NoClickWithoutAPressAndReleaseOnAnInteractableActiveButton) {
  UiScene s;
  int clicks = 0;
  Button* b = s.button("Play", {0, 0}, {60, 30}, &clicks);
  s.press({100, 50});
  s.release({10, 10});  // released elsewhere
  EXPECT_EQ(clicks, 0);
  b->interactable = false;
  s.click({100, 50});
  EXPECT_EQ(clicks, 0);
  b->interactable = true;
  b->gameObject()->SetActive(false);
  s.click({100, 50});
  EXPECT_EQ(clicks, 0);
  b->gameObject()->SetActive(true);
  b->GetComponent<Image>()->raycastTarget = false;  // nothing catches the pointer
  s.click({100, 50});
  EXPECT_EQ(clicks, 0);
  b->GetComponent<Image>()->raycastTarget = true;
  s.click({100, 50});
  EXPECT_EQ(clicks, 1);
}

// Every pointer event it gets, in order.
class EventLog : public Component,
                 public IPointerDownHandler,
                 public IPointerUpHandler,
                 public IPointerClickHandler,
                 public IBeginDragHandler,
                 public IDragHandler,
                 public IEndDragHandler {
 public:
  std::vector<std::string> events;
  Vector2 dragged;
  void OnPointerDown(PointerEventData&) override { events.push_back("down"); }
  void OnPointerUp(PointerEventData&) override { events.push_back("up"); }
  void OnPointerClick(PointerEventData&) override { events.push_back("click"); }
  void OnBeginDrag(PointerEventData&) override { events.push_back("begin"); }
  void OnDrag(PointerEventData& e) override {
    events.push_back("drag");
    // Summing the deltas lets a test compare the reported travel with the distance between press
    // and release.
    dragged += e.delta;
  }
  void OnEndDrag(PointerEventData&) override { events.push_back("end"); }
};

TEST(UiEventsTest, APressDragAndReleaseArriveInOrderWithTheWholeTravel) {
  UiScene s;
  auto* log = s.image("Pad", {0, 0}, {100, 60}, Color::white())->gameObject()->AddComponent<EventLog>();
  s.press({100, 50});
  s.moveTo({104, 50});  // under the drag threshold
  s.moveTo({115, 50});
  s.moveTo({120, 55});
  s.release({120, 55});
  // The move to 104 adds no entry, the move to 115 gives both "begin" and "drag", and the move to
  // 120 gives the second "drag". The path stays on the pad, so a click still arrives, between "up"
  // and "end".
  const std::vector<std::string> want = {"down", "begin", "drag", "drag", "up", "click", "end"};
  EXPECT_EQ(log->events, want);
  // 120 - 100: the 4 pixels moved under the threshold must be part of the reported travel, or the
  // sum would be 16.
  EXPECT_FLOAT_EQ(log->dragged.x, 20.0f);
  EXPECT_FLOAT_EQ(log->dragged.y, 5.0f);
}

TEST(UiEventsTest, DraggingAScrollViewLetsGoOfTheButtonPressedInIt) {
  UiScene s;
  Image* viewImage = s.image("View", {0, 0}, {100, 100}, Color{0.2f, 0.2f, 0.2f, 1});
  auto* view = static_cast<RectTransform*>(viewImage->transform());
  auto* scroll = view->gameObject()->AddComponent<ScrollRect>();
  RectTransform* content = s.widget("Content", {0, 0}, {100, 300}, view);
  scroll->content = content;
  scroll->horizontal = false;
  scroll->movementType = ScrollRect::MovementType::Unrestricted;
  // Without inertia the content stays where the drag leaves it, which the exact positions below
  // rely on.
  scroll->inertia = false;
  int clicks = 0;
  Button* b = s.button("Item", {0, 0}, {80, 20}, &clicks, content);

  s.press({100, 50});
  EXPECT_TRUE(b->isPressed());
  s.moveTo({103, 80});
  // The item started at y 40..60 and has moved 30 up with the content, to 70..90, so this release
  // is still over it. The missing click comes from the drag taking over the press, not from
  // letting go beside the button.
  s.release({103, 80});
  EXPECT_EQ(clicks, 0);
  EXPECT_FALSE(b->isPressed());
  EXPECT_FLOAT_EQ(content->anchoredPosition().y, 30.0f);
  EXPECT_FLOAT_EQ(content->anchoredPosition().x, 0.0f);  // the horizontal axis is off
  // A press without a drag still clicks the button where it now is.
  s.click({100, 80});
  EXPECT_EQ(clicks, 1);
}

// The panel covers x 70..130, y 35..65. The point {5, 5} is on the canvas but on no image, so it
// must not count as over the UI.
TEST(UiEventsTest, ThePointerIsOverTheUiOnlyWhereAWidgetCatchesIt) {
  UiScene s;
  s.image("Panel", {0, 0}, {60, 30}, Color::white());
  s.input->pointerMove({100, 50});
  s.step();
  EXPECT_TRUE(s.events->IsPointerOverGameObject());
  EXPECT_TRUE(EventSystem::IsPointerOverGameObject());
  s.input->pointerMove({5, 5});
  s.step();
  EXPECT_FALSE(s.events->IsPointerOverGameObject());
}

// A component beside the button that counts clicks and drags.
class ClickAndDragCounter : public Component, public IPointerClickHandler, public IDragHandler {
 public:
  void OnPointerClick(PointerEventData&) override { ++clicks; }
  void OnDrag(PointerEventData&) override { ++drags; }
  int clicks = 0, drags = 0;
};

TEST(UiEventsTest, EveryHandlerOnTheObjectHearsTheEventOnceAndOthersUpTheTreeDoNot) {
  test::UiScene ui(200, 100);
  int buttonClicks = 0;
  Button* b = ui.button("B", {0, 0}, {100, 50}, &buttonClicks);
  auto* beside = b->gameObject()->AddComponent<ClickAndDragCounter>();
  // Sits on the canvas, an ancestor of the button, so it would count too if the click went on up
  // the tree.
  auto* parent = ui.canvas->gameObject()->AddComponent<ClickAndDragCounter>();
  ui.click({100, 50});
  EXPECT_EQ(buttonClicks, 1);
  EXPECT_EQ(beside->clicks, 1);
  EXPECT_EQ(parent->clicks, 0);  // the first object with a handler takes it, all of its handlers hear it
  // Disabling one handler silences that one alone: the button on the same object still counts the
  // next click.
  beside->setEnabled(false);
  ui.click({100, 50});
  EXPECT_EQ(buttonClicks, 2);
  EXPECT_EQ(beside->clicks, 1);
}

}  // namespace
}  // namespace tw
