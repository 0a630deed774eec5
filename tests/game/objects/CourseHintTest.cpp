// The course hint's signal on the hub: a course left with no way to sort it, or a coin disk lost
// in a trough, brings the hint back with the retry advice and makes the retry button pulse while
// it lasts; idling long on a course that can still be won brings the hint back too.
#include <algorithm>
#include <cmath>

#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "game/objects/CourseHint.hpp"
#include "game/objects/ZU_FrisbieDisk.hpp"
#include "tests/game/objects/CourseFixture.hpp"

namespace tw::test {
namespace {

class CourseHintTest : public CourseFixture {
 protected:
  GameObject* holder = object("AllObjectSet");
  GameObject* gate = object("SlidingControl", {4.0f, 0.5f, 6.0f});
  GameObject* retry = object("RetryButton");
  GameObject* hintObject = object("Instruction");
  GameObject* hub = object("Hub");
  CourseHint* hint = nullptr;

  void SetUp() override {
    CourseFixture::SetUp();
    // The hub's own level start needs the whole scene; only its references are read here.
    auto* player = hub->AddComponent<Player>();
    player->setEnabled(false);
    player->m_ALL_OBJECT_SET = holder;
    player->m_SlidingControlTransform = gate->transform();
    auto* text = hintObject->AddComponent<Text>();
    text->text = "DRAG TO SLIDE THE GATE";
    hintObject->SetActive(false);
    hint = hub->AddComponent<CourseHint>();
    hint->m_Hint = text;
    hint->m_RetryButton = retry;
    Player::m_IS_GAME_PLAYING = true;
    Player::m_LEVEL_INDEX = 3;
  }

  // Both outer lanes kept beyond the gate, the middle marble before it: no way left.
  void deadlockedCourse() {
    GameObject* course = object("Course", {}, "Untagged", holder);
    auto put = [&](const std::string& name, const std::string& tag, float x, float z, float sz) {
      GameObject* go = object(name, {x, 0.5f, z}, tag, course);
      go->transform()->setLocalScale({0.9f, 0.05f, sz});
    };
    put("Marble_1_a", "MARBLE_1", 3.1f, 9.0f, 1.0f);
    put("Marble_1_b", "MARBLE_1", 5.0f, 9.0f, 1.0f);
    put("Marble_2", "MARBLE_2", 4.05f, 1.0f, 1.0f);
    for (float x : {3.1f, 5.0f}) put("Zone_1", "SORT_COLOR_1", x, 9.15f, 5.7f);
    put("Zone_2", "SORT_COLOR_2", 4.05f, 9.15f, 5.7f);
  }

  // How far the retry button's scale strays from 1 over `n` frames.
  float pulse(int n) {
    float most = 0.0f;
    for (int i = 0; i < n; ++i) {
      frame();
      most = std::max(most, std::fabs(retry->transform()->localScale().x - 1.0f));
    }
    return most;
  }
};

TEST_F(CourseHintTest, NoWayLeftBringsTheAdviceAndPulsesRetryForAsLongAsItLasts) {
  deadlockedCourse();
  EXPECT_EQ(pulse(40), 0.0f);  // 0.8 s: not yet, a marble may only be grazing an edge
  EXPECT_GT(pulse(30), 0.05f);
  EXPECT_TRUE(hint->unsolvable());
  EXPECT_TRUE(hintObject->activeSelf());
  EXPECT_EQ(hint->m_Hint->text, CourseHint::kRetryText);

  world.module<InputModule>()->pointerDown({540.0f, 600.0f});
  frame();
  EXPECT_TRUE(hint->unsolvable());  // a press changes nothing on the course
  // The middle marble got through after all (a lucky moment): the advice goes.
  for (Transform* t : holder->transform()->GetChild(0)->children())
    if (t->gameObject()->name() == "Marble_2") t->setPosition({4.05f, 0.5f, 9.0f});
  frame();
  EXPECT_FALSE(hint->stuck());
  EXPECT_FALSE(hintObject->activeSelf());
  EXPECT_EQ(retry->transform()->localScale().x, 1.0f);
}

// A coin disk that has fallen into a trough beside its platform is out of the gate's reach:
// retry is the only way on. One resting on the floor is fine.
TEST_F(CourseHintTest, ACoinDiskInATroughBringsTheAdvice) {
  GameObject* disk = object("25", {5.4f, 0.15f, 6.0f}, "Untagged", object("Course", {}, "Untagged", holder));
  disk->AddComponent<ZU_FrisbieDisk>();
  EXPECT_EQ(pulse(90), 0.0f);
  EXPECT_FALSE(hint->stuck());
  disk->transform()->setPosition({7.6f, -0.65f, 6.0f});
  EXPECT_GT(pulse(90), 0.05f);
  EXPECT_TRUE(hint->unsolvable());
  EXPECT_EQ(hint->m_Hint->text, CourseHint::kRetryText);
}

TEST_F(CourseHintTest, ASolvableCourseSaysNothingUntilItIdlesTooLong) {
  object("Marble_1", {4.0f, 0.5f, 1.0f}, "MARBLE_1", object("Course", {}, "Untagged", holder));
  hint->m_StuckSeconds = 2.0f;
  EXPECT_EQ(pulse(90), 0.0f);
  EXPECT_GT(pulse(30), 0.05f);
  EXPECT_TRUE(hint->stuck());
  EXPECT_FALSE(hint->unsolvable());
  EXPECT_EQ(hint->m_Hint->text, "DRAG TO SLIDE THE GATE");
  world.module<InputModule>()->pointerDown({540.0f, 600.0f});
  frame();
  EXPECT_FALSE(hint->stuck());
  EXPECT_FALSE(hintObject->activeSelf());
}

}  // namespace
}  // namespace tw::test
