/*
 * Drives trigger and collision behaviours through real physics frames: a test places blocks, disks
 * or a character, runs the world until something has touched or passed, and then reads the outcome
 * from the Player statics, the floating text spy, the log or the object itself. Objects that may
 * break are watched through a Ref, which turns empty once they are gone, while plain pointers to
 * their components must not be used after that. Behaviour depends on tags and names, so the
 * helpers set defaults that a test can override before its first frame. Player's fields are static
 * and shared, so flags are set before the frames that read them and lowered again where a second
 * raise has to show.
 */
#include <string>
#include <vector>

#include "engine/anim/Animator.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/render/TextMesh.hpp"
#include "game/GameStatics.hpp"
#include "game/objects/BOX_Controller.hpp"
#include "game/objects/ColorBox.hpp"
#include "game/objects/DickCollectScript.hpp"
#include "game/objects/LevelCompleteTrigger.hpp"
#include "game/objects/OpponentPlayer.hpp"
#include "game/objects/PlayerController.hpp"
#include "game/objects/ZU_FrisbieDisk.hpp"
#include "game/objects/ZU_TM_BlockSet.hpp"
#include "tests/game/objects/CourseFixture.hpp"

namespace tw::test {
namespace {

class TriggerZones : public CourseFixture {
 protected:
  // A disk sliding along +X at constant speed, without gravity.
  GameObject* slidingDisk(const Vector3& from, float speed = 3.0f) {
    GameObject* d = ball("Disk", from, "Disk");
    auto* rb = d->GetComponent<Rigidbody>();
    // Without gravity the disk keeps its height and passes straight through the zone in front of
    // it instead of dropping below it.
    rb->useGravity = false;
    rb->setVelocity({speed, 0, 0});
    return d;
  }
};

// ---- colour box

TEST_F(TriggerZones, AColourBoxPicksItsLevelSlotAndGivesItsMaterialToDisksOnly) {
  // The pairs follow (level - 1) modulo 10: level 20 gives 19 and so slot 9, level 11 starts over
  // at slot 0. Level 0 has to wrap up to 9, where a plain -1 % 10 in C++ would give -1, which is
  // no index.
  const std::pair<int, int> levels[] = {{1, 0}, {2, 1}, {9, 8}, {10, 9}, {11, 0}, {20, 9}, {0, 9}};
  for (const auto& [level, slot] : levels) EXPECT_EQ(ColorBox::colorIndex(level), slot) << "level " << level;

  Material shared("Shared"), plain("Plain");
  // Set before the box exists, because the slot colour is checked after a single frame.
  Player::m_LEVEL_INDEX = 20;
  GameObject* box = block("ColorBox", {2, 0, 0}, {1, 2, 2}, "Untagged", true);
  auto* cb = box->AddComponent<ColorBox>();
  cb->m_ColorMaterial = &shared;
  // The red channel encodes the slot, 0.0 to 0.9 in tenths, so reading 0.9 back from the shared
  // material shows that slot 9 was picked.
  for (int i = 0; i < 10; ++i) cb->m_Color.push_back({0.1f * static_cast<float>(i), 0, 0, 1});
  GameObject* disk = slidingDisk({0, 0, 0});
  disk->AddComponent<MeshRenderer>()->material = &plain;
  // Starts beside the first disk and runs through the same box, whose depth of 2 covers z = 0.6.
  // The tag is the difference under test, so an unchanged material here comes from the tag and not
  // from a miss.
  GameObject* other = slidingDisk({0, 0, 0.6f});
  other->setTag("Untagged");
  other->AddComponent<MeshRenderer>()->material = &plain;
  frame();
  EXPECT_NEAR(shared.color.r, 0.9f, 1e-6f) << "slot 9 on level 20";
  // The box ends at x = 2.5, so at 3 the disk is through. The other one has the same start and
  // speed and has passed as well.
  ASSERT_TRUE(frameUntil([&] { return disk->transform()->position().x > 3.0f; }));
  EXPECT_EQ(disk->GetComponent<MeshRenderer>()->material.get(), &shared);
  EXPECT_EQ(other->GetComponent<MeshRenderer>()->material.get(), &plain);
}

// ---- collectible

TEST_F(TriggerZones, ACollectibleShowsOneVitaminMessageForTwoDiskCollidersInOneFrameAndGoes) {
  FloatingTextSpy* ft = floatingText();
  GameObject* fruit = block("Fruit", {1, 0, 0}, {1, 2, 2}, "Untagged", true);
  auto* crown = object("FruitCrown_Leaf", {}, "Untagged", fruit);
  auto* stem = object("Stem", {}, "Untagged", fruit);
  fruit->AddComponent<DickCollectScript>();
  // One body with two disk colliders side by side: both enter in the same step.
  GameObject* figure = object("Figure", {0, 0, 0});
  auto* rb = figure->AddComponent<Rigidbody>();
  rb->useGravity = false;
  rb->setVelocity({4, 0, 0});
  for (float z : {-0.3f, 0.3f})
    object("Disk", {0, 0, z}, "Disk", figure)->AddComponent<SphereCollider>()->radius = 0.2f;
  // One frame lets the fruit settle which children show: the crown leaf stays and the stem is
  // hidden.
  frame();
  EXPECT_TRUE(crown->activeSelf());
  EXPECT_FALSE(stem->activeSelf());
  // Empties when the fruit is destroyed, which is how the wait below notices the pickup.
  Ref<GameObject> taken = fruit;
  ASSERT_TRUE(frameUntil([&] { return !taken; }, 50));
  // Both colliders enter before the fruit is gone, so a single request shows that the second entry
  // was ignored.
  ASSERT_EQ(ft->requests.size(), 1u);
  EXPECT_EQ(ft->requests[0].listPosition, 0);
  EXPECT_TRUE(VecNear(ft->requests[0].position, {1, 0, 0}));
  const std::string& msg = ft->requests[0].message;
  // Which of the three vitamins is named is left open, so the test accepts any of them.
  EXPECT_TRUE(msg == "+ Vitamin A" || msg == "+ Vitamin C" || msg == "+ Vitamin E") << msg;
}

TEST_F(TriggerZones, ACollectibleIgnoresWhatIsNotADisk) {
  FloatingTextSpy* ft = floatingText();
  GameObject* fruit = block("Fruit", {1, 0, 0}, {1, 2, 2}, "Untagged", true);
  fruit->AddComponent<DickCollectScript>();
  // Retagged before any frame runs, so the body already carries the wrong tag when it reaches the
  // fruit.
  slidingDisk({0, 0, 0})->setTag("Player");
  frames(60);
  EXPECT_TRUE(ft->requests.empty());
  EXPECT_FALSE(fruit->destroyRequested());
}

// ---- numbered box and hammer

TEST_F(TriggerZones, ANumberedBoxCountsDownByFivePerHammerContactAndBreaksAtZero) {
  GameObject* box = block("Box", {3, 0, 0}, {1, 1, 1}, "BOX");
  auto* label = object("Label", {0, 1, 0}, "Untagged", box)->AddComponent<TextMesh>();
  // The label text is the source of the count: after the first frame m_MaxValue must have been
  // read from it as 10.
  label->text = "10";
  auto* counter = box->AddComponent<BOX_Controller>();
  counter->label = label;
  // The character: a body with a hammer collider ahead of it, driven into the box twice.
  Player::m_IS_GAME_PLAYING = true;
  GameObject* hero = object("Hero", {0, 0, 0});
  auto* rb = hero->AddComponent<Rigidbody>();
  rb->useGravity = false;
  // Off-centre hits would otherwise turn the body and swing the hammer away from the box.
  rb->constraints = RigidbodyConstraints::FreezeRotation;
  GameObject* hammer = object("Hammer", {0.8f, 0, 0}, "HAMMER", hero);
  hammer->AddComponent<BoxCollider>()->size = {0.4f, 0.4f, 0.4f};
  auto* anim = hero->AddComponent<Animator>();
  auto* controller = hero->AddComponent<PlayerController>();
  frame();
  EXPECT_EQ(label->text, "10");
  EXPECT_EQ(counter->m_MaxValue, 10);
  EXPECT_TRUE(anim->GetBool("IsRun"));
  EXPECT_FALSE(anim->GetBool("IsIdle"));

  Ref<GameObject> alive = box;
  std::vector<std::string> shown{label->text};
  for (int swing = 0; swing < 2 && alive; ++swing) {
    rb->setVelocity({3, 0, 0});
    // The label counts down while m_CurrentValue counts up, to 5 on the first swing and 10 on the
    // second. The liveness test must come first, because counter belongs to the box and dangles
    // once the box is destroyed.
    ASSERT_TRUE(frameUntil([&] { return !alive || counter->m_CurrentValue >= 5 * (swing + 1); }, 100));
    frames(5);  // staying in contact adds nothing
    if (alive) {
      EXPECT_EQ(counter->m_CurrentValue, 5 * (swing + 1));
    }
    if (alive && label->text != shown.back()) shown.push_back(label->text);
    // Backing off ends the contact, so the next approach is a new one and counts again.
    rb->setVelocity({-3, 0, 0});
    frames(15);
  }
  EXPECT_FALSE(alive) << "broken on the frame its count reached zero";
  // Two contacts take 10 to 5 and then to 0, but the box is gone before a 0 could be recorded
  // here.
  EXPECT_EQ(shown, (std::vector<std::string>{"10", "5"}));
  EXPECT_TRUE(controller->isHammerActivated);
  EXPECT_TRUE(anim->GetBool("IsHammer"));
  EXPECT_EQ(log.count("myCollider Hammer"), 2);
}

// No hammer is involved: a count that starts at zero is enough to break the box. The text has to
// be in place before the first frame, since that is when it is read.
TEST_F(TriggerZones, ABoxWhoseLabelReadsZeroBreaksOnItsFirstFrame) {
  GameObject* box = object("Box");
  box->AddComponent<BOX_Controller>()->label = object("Label", {}, "Untagged", box)->AddComponent<TextMesh>();
  box->GetComponent<BOX_Controller>()->label->text = "0";
  Ref<GameObject> alive = box;
  frame();
  EXPECT_FALSE(alive);
}

// ---- frisbee disk

class FrisbeeDisk : public TriggerZones {
 protected:
  // The name is not just a label: the payout is taken from it, so "25" is worth 25 coins.
  GameObject* frisbee(const std::string& name, const Vector3& at) {
    GameObject* d = ball(name, at);
    d->AddComponent<ZU_FrisbieDisk>();
    return d;
  }
};

TEST_F(FrisbeeDisk, ResolvingOnTheFinishCompletesTheLevelAndPaysItsName) {
  struct Case {
    const char* name;
    int before, after;
  };
  // "7x" must pay nothing, so the whole name has to be a number; a parser that stops at the first
  // bad character would pay 7.
  for (const Case c : {Case{"25", 10, 35}, Case{"Frisbee", 10, 10}, Case{"7x", 0, 0}}) {
    SCOPED_TRACE(c.name);
    // The three cases share one world and the static score, so the statics start afresh for each.
    resetGameStatics();
    Player::m_CoinScoreValue = c.before;
    FloatingTextSpy* ft = floatingText();
    GameObject* finish = block("Finish", {0, -0.5f, 0}, {4, 1, 4}, "LevelComplete");
    GameObject* d = frisbee(c.name, {0, 0.5f, 0});
    ASSERT_TRUE(frameUntil([] { return Player::m_LEVEL_COMPLETED; }, 400)) << "the disk never came to rest";
    // Payment waits for the body to fall asleep, not merely for it to touch the finish.
    EXPECT_TRUE(d->GetComponent<Rigidbody>()->IsSleeping());
    EXPECT_TRUE(Player::isLevelCompletePlatformEnabled);
    EXPECT_EQ(Player::m_CoinScoreValue, c.after);
    ASSERT_EQ(ft->requests.size(), 1u);
    EXPECT_EQ(ft->requests[0].listPosition, 2);
    // The message gives the new total and not the amount paid: 10 + 25 reads as 35. It is sent
    // even when the name is worth nothing.
    EXPECT_EQ(ft->requests[0].message, std::to_string(c.after) + " coins collected.");
    // With the flag lowered and the disk still lying there, 100 more frames must not bring a
    // second payment.
    Player::m_LEVEL_COMPLETED = false;
    frames(100);
    EXPECT_EQ(ft->requests.size(), 1u) << "pays once";
    Ref<GameObject> alive = d;
    // Together with the 100 frames above, these must cover the five seconds until the disk is
    // removed.
    frames(160);
    EXPECT_FALSE(alive) << "gone five seconds after paying";
    // Removed at once so that the next case does not land on this finish or report to this spy.
    // The disk has already gone by itself.
    world.DestroyImmediate(finish);
    world.DestroyImmediate(ft->gameObject());
  }
}

TEST_F(FrisbeeDisk, ADiskThatTouchedTheFinishAndBouncedOffPaysWhenItRestsAnywhere) {
  floatingText();
  block("Finish", {0, -0.5f, 0}, {2, 1, 2}, "LevelComplete");
  block("Floor", {6, -0.5f, 0}, {4, 1, 4});
  GameObject* d = frisbee("40", {0, 0.25f, 0});
  frames(3);  // resting on the finish, not yet asleep
  // Touching the finish is not enough while the body is still awake.
  EXPECT_FALSE(Player::m_LEVEL_COMPLETED);
  d->GetComponent<Rigidbody>()->setPosition({6, 1.0f, 0});  // knocked over onto the floor
  ASSERT_TRUE(frameUntil([] { return Player::m_LEVEL_COMPLETED; }, 400));
  // The floor begins at x = 4 and the finish ends at x = 1, so the disk came to rest off the
  // finish and the earlier touch was remembered.
  EXPECT_GT(d->transform()->position().x, 4.0f);
  EXPECT_EQ(Player::m_CoinScoreValue, 40);
}

TEST_F(FrisbeeDisk, ADiskThatNeverTouchedTheFinishNeverPays) {
  block("Floor", {0, -0.5f, 0}, {4, 1, 4});
  GameObject* d = frisbee("40", {0, 0.5f, 0});
  // Waits for sleep because that is when a disk pays; checking earlier would pass without proving
  // anything.
  ASSERT_TRUE(frameUntil([&] { return d->GetComponent<Rigidbody>()->IsSleeping(); }, 400));
  frames(5);
  EXPECT_FALSE(Player::m_LEVEL_COMPLETED);
  EXPECT_EQ(Player::m_CoinScoreValue, 0);
}

// ---- finish trigger

TEST_F(TriggerZones, TheFinishTriggerFiresOnceForTheFirstPlayerAndIgnoresOtherTags) {
  block("Finish", {2, 0, 0}, {1, 2, 4}, "Untagged", true)->AddComponent<LevelCompleteTrigger>();
  // The three bodies use lanes at z = -1.2, 0 and 1.2, all within the trigger's depth of 4, so
  // they cross it without bumping into one another.
  GameObject* stranger = slidingDisk({0, 0, -1.2f});
  stranger->setTag("Untagged");
  ASSERT_TRUE(frameUntil([&] { return stranger->transform()->position().x > 3.0f; }));
  EXPECT_FALSE(Player::m_LEVEL_COMPLETED) << "another tag does nothing";

  GameObject* first = slidingDisk({0, 0, 0});
  first->setTag("Player");
  ASSERT_TRUE(frameUntil([] { return Player::m_LEVEL_COMPLETED; }, 100)) << "stayed armed";
  // Lowered by hand so that a second raise would be visible.
  Player::m_LEVEL_COMPLETED = false;
  GameObject* second = slidingDisk({0, 0, 1.2f});
  second->setTag("Player");
  ASSERT_TRUE(frameUntil([&] { return second->transform()->position().x > 3.0f; }));
  EXPECT_FALSE(Player::m_LEVEL_COMPLETED) << "a second player raises nothing more";
}

// ---- carrier, opponents

TEST_F(TriggerZones, ACarrierDragsABlockSetAlongZAtItsEntryDistance) {
  Player::m_IS_GAME_PLAYING = true;
  GameObject* carrier = block("Carrier", {0, 0, 0}, {2, 2, 4}, "Untagged", true);
  auto* crb = carrier->AddComponent<Rigidbody>();
  // Kinematic, so the carrier moves just where the loop puts it and contacts cannot push it.
  crb->isKinematic = true;
  carrier->AddComponent<ZU_TM_BlockSet>();
  GameObject* blocks = block("Blocks", {0.5f, 0, 3.0f}, {0.5f, 0.5f, 0.5f}, "Block_Set");
  auto* brb = blocks->AddComponent<Rigidbody>();
  brb->useGravity = false;
  brb->setVelocity({0, 0, -2});
  // Once in, it is held where it came in.
  ASSERT_TRUE(frameUntil([&] { return blocks->transform()->position().z < 2.3f; }, 100));
  frames(3);
  // Stopped, so any further movement along z has to come from the carrier.
  brb->setVelocity({0, 0, 0});
  const float entry = blocks->transform()->position().z - carrier->transform()->position().z;
  // 30 steps of 0.05 move the carrier 1.5 along z. Blocks left behind would stay below 2.3, so
  // passing 2.5 proves the drag.
  for (int i = 0; i < 30; ++i) {
    carrier->transform()->setPosition(carrier->transform()->position() + Vector3{0, 0, 0.05f});
    frame();
  }
  const float dz = blocks->transform()->position().z - carrier->transform()->position().z;
  EXPECT_NEAR(dz, entry, 0.06f) << "kept its distance (within the step of the last frame)";
  EXPECT_GT(blocks->transform()->position().z, 2.5f) << "was carried";
  EXPECT_NEAR(blocks->transform()->position().x, 0.5f, 1e-4f);
}

TEST_F(TriggerZones, OpponentsPinThePlayersZRotationAndAngryOnesVanishOnContact) {
  struct Case {
    const char* opponent;
    const char* other;
    const char* otherTag;
    bool vanishes;
    bool pins;
  };
  // An angry opponent vanishes on touching a player or a crate but spares the object named
  // escalator_step. Pinning depends on the Player tag and happens for both kinds of opponent.
  const Case cases[] = {{"OpponentPlayer", "Hero", "Player", false, true},
                        {"OpponentPlayerAngry_1", "Hero", "Player", true, true},
                        {"OpponentPlayerAngry_1", "escalator_step", "Untagged", false, false},
                        {"OpponentPlayerAngry_1", "Crate", "Untagged", true, false}};
  float x = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.opponent) + " meets " + c.other);
    GameObject* opp = block(c.opponent, {x + 1.0f, 0, 0}, {0.5f, 1, 1});
    opp->AddComponent<OpponentPlayer>();
    GameObject* other = slidingDisk({x, 0, 0});
    other->setName(c.other);
    other->setTag(c.otherTag);
    auto* rb = other->GetComponent<Rigidbody>();
    // Starts with a different constraint, so the equality below shows that the opponent replaced
    // it and did not merely add to it.
    rb->constraints = RigidbodyConstraints::FreezePositionY;
    Ref<GameObject> alive = opp;
    frames(30);
    EXPECT_EQ(!alive, c.vanishes);
    EXPECT_EQ(rb->constraints == RigidbodyConstraints::FreezeRotationZ, c.pins);
    // Moves the next pair well away from the bodies that this case leaves in the world.
    x += 10;
  }
}

}  // namespace
}  // namespace tw::test
