/*
 * Tests lasers, health, explosions, trigger zones, player movement and a few small components by
 * driving a whole world through pointer, key and time input. The fixture points the static
 * FloatingText instance at a recorder, so a number shown by a component becomes a request whose
 * text, place and list position can be checked. Sounds are checked through the audio pool, by
 * counting active objects whose source holds a given clip. A typical test builds blocks and
 * perhaps a shooter, steps one frame so the new components are set up, then acts and reads the
 * results. Damage amounts are random, so they are mostly checked against ranges.
 */
#include <gtest/gtest.h>

#include "engine/anim/Animator.hpp"
#include "engine/anim/LineRenderer.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/input/Input.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/physics/SphereCollider.hpp"
#include "game/kits/AnimationSetBool.hpp"
#include "game/kits/Attack.hpp"
#include "game/kits/AudioManager.hpp"
#include "game/kits/Explosion.hpp"
#include "game/kits/Hand.hpp"
#include "game/kits/Health.hpp"
#include "game/kits/OnTrigger.hpp"
#include "game/kits/PlayerMovement.hpp"
#include "game/kits/TimeManager.hpp"
#include "tests/engine/math/Near.hpp"
#include "tests/game/kits/KitWorld.hpp"

namespace tw::test {
namespace {

// A world with physics, input, the audio pool (clips 1 to 3) and a floating-text recorder.
class HazardsTest : public KitWorldTest {
 protected:
  HazardsTest() {
    // The audio statics are cleared before the new manager is added, so nothing left by an earlier
    // test can stand in for it.
    AudioManager::resetStatics();
    world->addModule<InputModule>();
    world->addModule<PhysicsWorld>();
    // All four clips have the same name and differ only by address. A clip's index here is also
    // its index in the manager's sounds, which is what playing() relies on.
    for (int i = 0; i < 4; ++i) clips.push_back(std::make_unique<AudioClip>("clip", 0.3f));
    GameObject* audio = world->CreateGameObject("Audio");
    audioManager = audio->AddComponent<AudioManager>();
    for (auto& c : clips) audioManager->sounds.push_back({"clip", c.get()});
    texts = world->CreateGameObject("Texts")->AddComponent<FloatingNumbersRecorder>();
    // From here on, requests made through the static instance land in texts->requests. The base
    // fixture resets this static again.
    FloatingText::instance = texts;
    effect = world->CreateTemplate("Blast");
  }
  ~HazardsTest() override { AudioManager::resetStatics(); }

  // Which clips are playing, by the sources of the pool.
  int playing(int clip) {
    int n = 0;
    // Counts pool objects that are active in the hierarchy, not sources that report playback. A
    // sound is therefore counted for as long as its pool object stays active.
    for (const auto& r : audioManager->audioPool)
      if (r->activeInHierarchy() &&
          r->GetComponent<AudioSource>()->clip.get() == clips[static_cast<std::size_t>(clip)].get())
        ++n;
    return n;
  }
  // Builds a box at pos. Gravity is off for bodies, so they stay in place until something pushes
  // them.
  GameObject* block(const std::string& name, const Vector3& pos, float maxHealth = -1.0f, bool body = false) {
    GameObject* go = world->CreateGameObject(name);
    go->transform()->setPosition(pos);
    go->AddComponent<BoxCollider>();
    if (body) go->AddComponent<Rigidbody>()->useGravity = false;
    // A negative maxHealth means no Health and no Explosion. Zero would still add both.
    if (maxHealth >= 0) {
      go->AddComponent<Explosion>()->explosionEffect = effect;
      go->AddComponent<Health>()->maxHealth = maxHealth;
    }
    return go;
  }
  Attack* shooter(const Vector3& pos) {
    GameObject* go = world->CreateGameObject("Shooter");
    go->transform()->setPosition(pos);
    go->AddComponent<LineRenderer>();
    GameObject* muzzle = world->CreateGameObject("Muzzle");
    muzzle->transform()->SetParent(go->transform(), false);
    // The muzzle sits one unit ahead of the shooter, so a shooter at the origin starts its beam at
    // (0, 0, 1).
    muzzle->transform()->setLocalPosition({0, 0, 1});
    auto* a = go->AddComponent<Attack>();
    a->laserStartPoint = muzzle->transform();
    return a;
  }
  // One press lasts one frame. The release is reported after the step, so the world handles it in
  // the following frame, whichever call steps that.
  void press() {
    world->module<InputModule>()->pointerDown({10, 10});
    frame();
    world->module<InputModule>()->pointerUp({10, 10});
  }

  std::vector<std::unique_ptr<AudioClip>> clips;
  AudioManager* audioManager = nullptr;
  FloatingNumbersRecorder* texts = nullptr;
  GameObject* effect = nullptr;
};

TEST_F(HazardsTest, ALaserHitShowsANormalOrCriticalNumberAndTakesItFromTheHealth) {
  bool sawCritical = false, sawNormal = false;
  // Whether a hit is critical depends on the world's random numbers. Seeds are tried in order
  // until both kinds have been seen, at most 40 of them, and the same seeds give the same run each
  // time.
  for (std::uint32_t seed = 1; seed <= 40 && !(sawCritical && sawNormal); ++seed) {
    SCOPED_TRACE(seed);
    world->random().reseed(seed);
    texts->requests.clear();
    // 20000 is enough to survive either kind of hit: a critical one takes 10000 and leaves 10000,
    // so the health can still be read afterwards.
    GameObject* target = block("Target", {0, 0, 10}, 20000.0f);
    Attack* a = shooter({0, 0, 0});
    frame();
    // Pool objects from earlier seeds may still be active, so the check below compares with this
    // count and not with a fixed number.
    const int lasersBefore = playing(2);
    press();
    ASSERT_EQ(texts->requests.size(), 1u);
    const auto& r = texts->requests[0];
    const float health = target->GetComponent<Health>()->currentHealth;
    // The box is centred on z = 10 and reaches half a unit each way, so the beam meets its near
    // face at 9.5. The number appears at that point.
    EXPECT_TRUE(VecNear(r.position, Vector3(0, 0, 9.5f), 1e-3f));
    EXPECT_TRUE(VecNear(a->lr->GetPosition(0), Vector3(0, 0, 1), 1e-5f));
    EXPECT_TRUE(VecNear(a->lr->GetPosition(1), Vector3(0, 0, 9.5f), 1e-3f));
    if (r.listPosition == 2) {
      sawCritical = true;
      EXPECT_EQ(r.message, "10000");
      EXPECT_FLOAT_EQ(health, 10000.0f);
    } else {
      sawNormal = true;
      ASSERT_EQ(r.listPosition, 1);
      // The message is the exact amount taken. A message of "750", for example, must leave 19250
      // health.
      const int damage = std::stoi(r.message);
      EXPECT_GE(damage, 100);
      EXPECT_LE(damage, 1999);
      EXPECT_FLOAT_EQ(health, 20000.0f - static_cast<float>(damage));
    }
    EXPECT_TRUE(a->lr->enabled());
    EXPECT_EQ(playing(2), lasersBefore + 1);
    // The beam is visible for a single frame: on after the press, off after the next step.
    frame();
    EXPECT_FALSE(a->lr->enabled());
    // Both objects must be gone before the next seed, or the next press would fire two shooters.
    // The extra frame carries out the destroys.
    world->Destroy(target);
    world->Destroy(a->gameObject());
    frame();
  }
  EXPECT_TRUE(sawCritical);
  EXPECT_TRUE(sawNormal);
}

TEST_F(HazardsTest, ALaserOnAnObjectWithoutHealthStillShowsItsNumber) {
  block("Wall", {0, 0, 10});
  shooter({0, 0, 0});
  frame();
  press();
  // The number does not depend on a Health component. Either list position is accepted because the
  // seed is not fixed here.
  ASSERT_EQ(texts->requests.size(), 1u);
  EXPECT_TRUE(texts->requests[0].listPosition == 1 || texts->requests[0].listPosition == 2);
}

TEST_F(HazardsTest, AMissShowsMissAtTheShooterAndTheBeamRunsFiftyUnits) {
  GameObject* far = block("Far", {0, 0, 60});
  (void)far;
  Attack* a = shooter({2, 0, 0});
  frame();
  press();
  ASSERT_EQ(texts->requests.size(), 1u);
  EXPECT_EQ(texts->requests[0].listPosition, 3);
  EXPECT_EQ(texts->requests[0].message, "miss");
  // The word appears at the shooter itself, while the beam starts at the muzzle, one unit further
  // on.
  EXPECT_TRUE(VecNear(texts->requests[0].position, Vector3(2, 0, 0)));
  // The end is the muzzle's z of 1 plus the length of 50, so 51.
  EXPECT_TRUE(VecNear(a->lr->GetPosition(1), Vector3(2, 0, 51), 1e-4f));
}

TEST_F(HazardsTest, TwoPressesInARowShareTheBeamAndTheFirstRoutineHidesIt) {
  Attack* a = shooter({0, 0, 0});
  frame();
  press();
  EXPECT_TRUE(a->lr->enabled());
  press();  // the second routine shows the beam, then the first one's second step hides it
  EXPECT_FALSE(a->lr->enabled());
  // Sharing the beam loses no shot: both presses still produced their own request.
  EXPECT_EQ(texts->requests.size(), 2u);
  frame();
  EXPECT_FALSE(a->lr->enabled());
}

TEST_F(HazardsTest, ALethalLaserHitExplodesTheTargetAndSwitchesItOff) {
  GameObject* target = block("Target", {0, 0, 10}, 50.0f, true);  // any hit (100 or more) kills
  // The neighbour is 3 units from the target, within reach of the blast. It has a body but no
  // Health, so it gets a number and stays active.
  GameObject* neighbour = block("Neighbour", {3, 0, 10}, -1.0f, true);
  shooter({0, 0, 0});
  frame();
  press();
  EXPECT_FALSE(target->activeSelf());
  EXPECT_EQ(playing(1), 1);
  // The laser's number, then one damage number per body in reach (the target's own included).
  ASSERT_EQ(texts->requests.size(), 3u);
  EXPECT_EQ(texts->requests[1].listPosition, 1);
  EXPECT_EQ(texts->requests[2].listPosition, 1);
  EXPECT_TRUE(neighbour->activeSelf());
}

TEST_F(HazardsTest, HealthDiesAtZeroOrLessAndHealsPastItsMaximum) {
  struct Case {
    float decrease;
    bool dies;
  };
  // With 100 health the cases leave 1, 0 and -150. Only the first survives, which pins the limit
  // at zero itself.
  for (const Case c : {Case{99.0f, false}, Case{100.0f, true}, Case{250.0f, true}}) {
    SCOPED_TRACE(c.decrease);
    GameObject* go = block("H", {0, 0, 0}, 100.0f);
    frame();
    auto* h = go->GetComponent<Health>();
    EXPECT_FLOAT_EQ(h->currentHealth, 100.0f);
    h->DecreaseHealth(c.decrease);
    EXPECT_EQ(go->activeSelf(), !c.dies);
    world->Destroy(go);
    frame();
  }
  GameObject* go = block("H", {0, 0, 0}, 100.0f);
  frame();
  // Healing has no upper limit: 100 + 30 gives 130 although maxHealth is 100.
  go->GetComponent<Health>()->IncreaseHealth(30.0f);
  EXPECT_FLOAT_EQ(go->GetComponent<Health>()->currentHealth, 130.0f);
}

TEST_F(HazardsTest, AnExplosionNumbersAndPushesEveryBodyInReachWhateverItsLayer) {
  GameObject* bomb = block("Bomb", {0, 0, 0}, 10.0f);
  // The bodies are 4, 6 and about 9.4 units away (5 up and 8 along z), while the one outside is 20
  // away. They end up on different layers to show that the blast does not filter by layer.
  std::vector<GameObject*> bodies = {block("A", {4, 0, 0}, -1, true), block("B", {0, 0, -6}, -1, true),
                                     block("C", {0, 5, 8}, -1, true)};
  bodies[1]->setLayer(9);
  bodies[2]->setLayer(3);
  GameObject* outside = block("Out", {20, 0, 0}, -1, true);
  block("Static", {0, 0, 3});  // no body: no number
  frame();
  bomb->GetComponent<Explosion>()->Boom();
  // The bomb has no Rigidbody, so it gets no number of its own. That leaves exactly the three
  // bodies in reach.
  ASSERT_EQ(texts->requests.size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(texts->requests[i].listPosition, 1);
    const int damage = std::stoi(texts->requests[i].message);
    EXPECT_GE(damage, 100);
    EXPECT_LE(damage, 4999);
  }
  EXPECT_EQ(playing(1), 1);
  EXPECT_NE(world->Find("Blast(Clone)"), nullptr);
  // The push shows up in the velocities only after physics has stepped, so a few frames pass
  // before they are read.
  frames(3);
  for (GameObject* b : bodies) {
    // A positive dot product with the direction from bomb to body means that the body moves away,
    // whatever its exact speed.
    const Vector3 away = b->transform()->position() - bomb->transform()->position();
    EXPECT_GT(Vector3::Dot(b->GetComponent<Rigidbody>()->velocity(), away), 0.0f) << b->name();
  }
  EXPECT_FLOAT_EQ(outside->GetComponent<Rigidbody>()->velocity().magnitude(), 0.0f);
  EXPECT_FLOAT_EQ(bomb->GetComponent<Health>()->currentHealth, 10.0f);  // no health is changed
  // The effect object removes itself or is removed within these two seconds.
  seconds(2.0f);
  EXPECT_EQ(world->Find("Blast(Clone)"), nullptr);
}

TEST_F(HazardsTest, AZoneShowsTickNumbersOnPlayerCollidersOnly) {
  struct Case {
    bool heal, damage;
    int value;
    // The requests expected from one tick, in order, as list position and message. With both flags
    // on, the heal number comes before the damage number.
    std::vector<std::pair<int, std::string>> perTick;  // empty message: any amount in range
  };
  const Case cases[] = {
      {true, true, 1, {{0, "+0"}, {4, "-0"}}},
      {true, false, 5, {{0, ""}}},
      {false, true, 5, {{4, ""}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    texts->requests.clear();
    GameObject* zone = world->CreateGameObject("Zone");
    auto* box = zone->AddComponent<BoxCollider>();
    box->isTrigger = true;
    // The zone reaches 2 units each way from the origin, so both bodies start inside it and are
    // still inside after 1.5 seconds at their low speeds.
    box->size = {4, 4, 4};
    auto* t = zone->AddComponent<OnTrigger>();
    t->heal = c.heal;
    t->damage = c.damage;
    t->value = c.value;
    GameObject* player = block("Player", {-1.0f, 0, 0}, -1, true);
    player->setLayer(OnTrigger::playerLayer);
    player->GetComponent<Rigidbody>()->setVelocity({0.5f, 0, 0});  // a resting body would sleep
    GameObject* other = block("Other", {-0.5f, 0, 1}, -1, true);
    other->GetComponent<Rigidbody>()->setVelocity({0, 0, 0.3f});  // awake, but not a player
    // 13 stays gather 0.26 s and the 14th fires: one tick per 14 physics steps (0.28 s), for
    // the player only (the other collider is on layer 0).
    seconds(1.5f);
    const std::size_t before = 0;
    const std::size_t shown = texts->requests.size();
    // Ticks must be complete: with two messages per tick, an odd count would mean that one half
    // was missing.
    EXPECT_EQ(shown % c.perTick.size(), 0u);
    // 1.5 s holds about 75 physics steps, and 75 / 14 is a little over 5. The lower bound of 4
    // leaves room for a late start.
    EXPECT_GE(shown / c.perTick.size(), 4u);
    EXPECT_LE(shown / c.perTick.size(), 5u);
    for (std::size_t i = before; i < texts->requests.size(); ++i) {
      const auto& r = texts->requests[i];
      const auto& want = c.perTick[(i - before) % c.perTick.size()];
      EXPECT_EQ(r.listPosition, want.first);
      if (!want.second.empty()) {
        EXPECT_EQ(r.message, want.second);
      }
      // The first character is the sign, so "-3" gives the amount 3.
      const int amount = std::stoi(r.message.substr(1));
      EXPECT_GE(amount, 0);
      EXPECT_LT(amount, c.value);
      EXPECT_NEAR(r.position.z, 0.0f, 1e-3f);  // at the player, as it moves along x
      EXPECT_GT(r.position.x, -1.0f);
      // Each number was placed where the player was at that tick, so none can lie ahead of where
      // the player is now.
      EXPECT_LT(r.position.x, player->transform()->position().x + 1e-3f);
    }
    world->Destroy(zone);
    world->Destroy(player);
    world->Destroy(other);
    frame();
  }
}

TEST_F(HazardsTest, TheBodyMovesWhereItFacesTurnsWithThePointerAndBumpsWithASound) {
  GameObject* body = world->CreateGameObject("Body");
  body->AddComponent<SphereCollider>();
  auto* rb = body->AddComponent<Rigidbody>();
  rb->useGravity = false;
  // Collisions cannot turn the body, so the turn checked below has to come from PlayerMovement.
  rb->constraints = RigidbodyConstraints::FreezeRotation;
  auto* m = body->AddComponent<PlayerMovement>();
  auto& input = *world->module<InputModule>();
  world->step(0.02f);
  input.keyDown(Key::Up);
  for (int i = 0; i < 50; ++i) world->step(0.02f);
  input.keyUp(Key::Up);
  // Half a second without the key lets the body come to rest. The later check on z compares with
  // this position and allows only 0.01 of drift.
  for (int i = 0; i < 25; ++i) world->step(0.02f);
  const Vector3 afterForward = body->transform()->position();
  EXPECT_GT(afterForward.z, 2.0f);
  EXPECT_NEAR(afterForward.x, 0.0f, 1e-3f);
  // The pointer moves 180 px right in one frame: "Mouse X" 18 × 5 = 90 degrees of turn in each
  // physics step of that frame; at 50 steps a second and 40 frames, exactly one.
  EXPECT_FLOAT_EQ(m->xRot, 0.0f);
  input.pointerMove({180, 0});
  world->step(0.025f);
  // This second step has no new pointer movement, so xRot must stay at 90 and not grow further.
  world->step(0.025f);
  EXPECT_NEAR(m->xRot, 90.0f, 1e-3f);
  EXPECT_TRUE(SameRotation(body->transform()->rotation(), Quaternion::Euler(0, 90, 0), 0.1f));
  input.keyDown(Key::Up);
  for (int i = 0; i < 50; ++i) world->step(0.02f);
  input.keyUp(Key::Up);
  for (int i = 0; i < 25; ++i) world->step(0.02f);
  // After a 90 degree turn about y, forward is +x. The same key now changes x and leaves z alone.
  EXPECT_GT(body->transform()->position().x, 2.0f);
  EXPECT_NEAR(body->transform()->position().z, afterForward.z, 1e-2f);
  // A wall on layer 8 ahead: the bump plays clip 3; a wall on another layer does not.
  GameObject* wall = block("Wall", body->transform()->position() + Vector3(1.2f, 0, 0));
  wall->setLayer(8);
  input.keyDown(Key::Up);
  // Stops at the first bump, while the pool object is still active and can be counted. The limit
  // is 40 steps, or 0.8 s.
  for (int i = 0; i < 40 && playing(3) == 0; ++i) world->step(0.02f);
  EXPECT_EQ(playing(3), 1);
}

TEST_F(HazardsTest, TheSmallCompanions) {
  Animator* anim = world->CreateGameObject("Rig")->AddComponent<Animator>();
  auto clear = std::make_shared<AnimationSetBool>();
  clear->m_boolName = "Shoot";
  // The behaviour is tied to the state "Fire", so entering "Idle" leaves the flag set and entering
  // "Fire" clears it.
  anim->AddStateBehaviour("Fire", clear);
  anim->SetBool("Shoot", true);
  anim->Play("Idle");
  EXPECT_TRUE(anim->GetBool("Shoot"));
  anim->Play("Fire");
  EXPECT_FALSE(anim->GetBool("Shoot"));

  auto* hand = world->CreateGameObject("Hand")->AddComponent<Hand>();
  EXPECT_EQ(hand->GetHandSide(), Hand::HandSide::Left);
  hand->m_side = Hand::HandSide::Right;
  EXPECT_EQ(hand->GetHandSide(), Hand::HandSide::Right);

  auto* tm = world->CreateGameObject("Time")->AddComponent<TimeManager>();
  Time::setTimeScale(0.2f);
  // The method is called by its name through SendMessage, so renaming it would break this call
  // without a compile error.
  tm->SendMessage("ExitSlowMotion");
  EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
}

}  // namespace
}  // namespace tw::test
