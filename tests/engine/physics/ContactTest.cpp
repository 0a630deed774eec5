/*
 * Builds small scenes, steps the world and compares the physics messages that arrive with an
 * expected list. The bodies come from the fixture's builders, and a ContactLog put on an object
 * turns its messages into lines of the shared trace, so an object without a log leaves no line.
 * Comparing whole traces checks the order and the absence of messages as well as their presence.
 * Where a test clears the trace between two phases, the lines that follow belong to the new phase
 * alone.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.hpp"
#include "engine/core/Transform.hpp"
#include "tests/engine/physics/PhysicsFixture.hpp"

namespace tw::test {
namespace {

using Contacts = PhysicsTest;

TEST_F(Contacts, EnterAndExitComeOncePerPairAndStayOnEveryStepBetween) {
  log(ground());
  GameObject* b = ball("ball", {0, 1.0f, 0});
  log(b);
  // The ball's underside starts at 0.5 and the ground's top is at 0, so the fall takes about 0.32
  // s, some 16 steps. If it never landed, the result would be -1 and the next check would stop the
  // test.
  const int landed = stepUntil([&] { return count("ball.CollisionEnter(ground)") > 0; }, 100);
  ASSERT_GT(landed, 0);
  EXPECT_EQ(trace, (Trace{"ground.CollisionEnter(ball)", "ball.CollisionEnter(ground)"}));
  trace.clear();
  steps(10);
  // Without gravity the ball hangs where it is put. The first step after the move reports the
  // exit, and the other two must add nothing.
  b->GetComponent<Rigidbody>()->useGravity = false;
  b->transform()->setPosition({0, 5, 0});
  steps(3);
  Trace expected;
  for (int i = 0; i < 10; ++i)
    expected.insert(expected.end(), {"ground.CollisionStay(ball)", "ball.CollisionStay(ground)"});
  expected.insert(expected.end(), {"ground.CollisionExit(ball)", "ball.CollisionExit(ground)"});
  EXPECT_EQ(trace, expected);
}

// Takes enters only: stays are left to the defaults, which stop them coming.
class EnterCount final : public Component, public PhysicsReceiver {
 public:
  // Both kinds of enter share this counter, so meeting one solid collider and one trigger counts
  // 2.
  int enters = 0;
  void OnCollisionEnter(const Collision&) override { ++enters; }
  void OnTriggerEnter(Collider&) override { ++enters; }
};

TEST_F(Contacts, StaysReachEveryReceiverThatTakesThemBesideReceiversThatLeaveThemToTheDefaults) {
  ground()->AddComponent<EnterCount>();
  GameObject* b = ball("ball", {0, 0.5f, 0});
  auto* ballEnters = b->AddComponent<EnterCount>();  // before the log on the same object
  log(b);
  GameObject* zone = box("zone", {0, 0, 0}, {4, 4, 4}, true);
  auto* zoneEnters = zone->AddComponent<EnterCount>();
  // The ball touches the ground and lies in the zone from the start, so step 1 gives the enters
  // and steps 2 to 6 give five stays. The zone overlaps the ground too, but neither has a body, so
  // the zone counts the ball alone.
  steps(6);
  EXPECT_EQ(ballEnters->enters, 2);  // the ground and the zone
  EXPECT_EQ(zoneEnters->enters, 1);
  EXPECT_EQ(count("ball.CollisionStay(ground)"), 5);
  EXPECT_EQ(count("ball.TriggerStay(zone)"), 5);
}

TEST_F(Contacts, ACollisionTellsTheOtherSideItsBodyAndTheContactFacingThisSide) {
  ContactLog* g = log(ground());
  GameObject* b = ball("ball", {0, 2.0f, 0});
  ContactLog* bl = log(b);
  stepUntil([&] { return count("ball.CollisionEnter(ground)") > 0; }, 100);
  // This refers to the log's own field, which another enter would overwrite, so no step may run
  // between here and the checks.
  const Collision& onBall = bl->lastCollision;
  EXPECT_EQ(onBall.rigidbody, nullptr);
  EXPECT_EQ(onBall.gameObject->name(), "ground");
  ASSERT_GE(onBall.contactCount(), 1);
  EXPECT_NEAR(onBall.GetContact(0).normal.y, 1.0f, 1e-3f);  // from the ground towards the ball
  EXPECT_NEAR(onBall.GetContact(0).point.y, 0.0f, 0.02f);
  EXPECT_EQ(onBall.GetContact(0).thisCollider, b->GetComponent<Collider>());
  EXPECT_GT(onBall.relativeVelocity.y, 3.0f);  // the impact speed, before the contact stopped it
  EXPECT_THROW((void)onBall.GetContact(onBall.contactCount()), IndexOutOfRangeException);
  const Collision& onGround = g->lastCollision;
  EXPECT_EQ(onGround.rigidbody, b->GetComponent<Rigidbody>());
  EXPECT_NEAR(onGround.GetContact(0).normal.y, -1.0f, 1e-3f);
  // Each side reads the other's velocity minus its own. After a fall of about 1.5 the ball moves
  // at roughly -5.4, so it reads +5.4 and the ground reads -5.4.
  EXPECT_LT(onGround.relativeVelocity.y, -3.0f);
}

TEST_F(Contacts, TriggerMessagesNeedARigidBodyOnOneSideKinematicOrNot) {
  GameObject* zone = box("zone", {0, 0, 0}, {4, 4, 4}, true);
  log(zone);
  GameObject* post = box("post", {0, 0, 0}, {1, 1, 1});
  log(post);
  steps(5);
  EXPECT_TRUE(trace.empty());  // static meets static: nothing to say

  // The two boxes have overlapped all along. The new body is what makes them a pair, so the first
  // step enters and the second stays.
  auto* rb = post->AddComponent<Rigidbody>();
  rb->isKinematic = true;
  steps(2);
  EXPECT_EQ(trace, (Trace{"zone.TriggerEnter(post)", "post.TriggerEnter(zone)", "zone.TriggerStay(post)",
                          "post.TriggerStay(zone)"}));
}

TEST_F(Contacts, ACollisionNeedsANonKinematicBody) {
  GameObject* a = box("a", {0, 0, 0}, {1, 1, 1});
  GameObject* b = box("b", {0.5f, 0, 0}, {1, 1, 1});
  log(a);
  log(b);
  // The boxes overlap by 0.5 along x, so it is the kinematic flags that keep the trace empty.
  for (GameObject* go : {a, b}) go->AddComponent<Rigidbody>()->isKinematic = true;
  steps(3);
  EXPECT_TRUE(trace.empty());
  b->GetComponent<Rigidbody>()->isKinematic = false;
  b->GetComponent<Rigidbody>()->useGravity = false;
  steps(1);
  EXPECT_EQ(count("a.CollisionEnter(b)"), 1);
}

TEST_F(Contacts, TriggerMessagesComeBeforeCollisionMessagesOfTheSameStep) {
  box("ground", {0, -0.5f, 0}, {10, 1, 10});
  box("zone", {0, 0.5f, 0}, {3, 3, 3}, true);
  GameObject* b = ball("ball", {0, 0.5f, 0});  // on the ground and in the zone from the start
  // The log is on the ball alone, which leaves one line for each kind of message and makes their
  // order plain.
  log(b);
  steps(1);
  EXPECT_EQ(trace, (Trace{"ball.TriggerEnter(zone)", "ball.CollisionEnter(ground)"}));
}

TEST_F(Contacts, AColliderLeavingWhileTouchingEndsItsPairsWithoutAnExit) {
  enum class Leave { DisableCollider, DeactivateObject, DestroyObject };
  for (Leave how : {Leave::DisableCollider, Leave::DeactivateObject, Leave::DestroyObject}) {
    SCOPED_TRACE(static_cast<int>(how));
    trace.clear();
    // The rounds lie at z = 0, 20 and 40, far enough apart for zones 4 deep not to meet.
    const float z = 20.0f * static_cast<float>(how);
    GameObject* zone = box("zone", {0, 0, z}, {4, 4, 4}, true);
    log(zone);
    GameObject* b = ball("ball", {0, 0, z});
    b->GetComponent<Rigidbody>()->useGravity = false;
    log(b);
    steps(1);
    ASSERT_EQ(trace, (Trace{"zone.TriggerEnter(ball)", "ball.TriggerEnter(zone)"}));
    trace.clear();
    switch (how) {
      case Leave::DisableCollider:
        b->GetComponent<Collider>()->setEnabled(false);
        break;
      case Leave::DeactivateObject:
        b->SetActive(false);
        break;
      case Leave::DestroyObject:
        // The pointer b is dead after this. The code below uses it only in the DisableCollider
        // round.
        world.DestroyImmediate(b);
        break;
    }
    steps(3);
    EXPECT_TRUE(trace.empty());
    if (how == Leave::DisableCollider) {
      b->GetComponent<Collider>()->setEnabled(true);  // still inside: a new pair begins
      steps(1);
      EXPECT_EQ(trace, (Trace{"zone.TriggerEnter(ball)", "ball.TriggerEnter(zone)"}));
    }
    // The first round's ball is enabled again inside its zone. Switching the zone off keeps that
    // pair's stays out of the next round's trace.
    zone->SetActive(false);
  }
}

TEST_F(Contacts, AChildColliderOfABodyReportsToItsObjectAndToTheBodysObject) {
  log(ground());
  GameObject* crate = world.CreateGameObject("crate");
  crate->transform()->setPosition({0, 2, 0});
  GameObject* lid = world.CreateGameObject("lid");
  lid->transform()->SetParent(crate->transform());
  // This puts the lid's box at a height of 1, below the crate. The crate has no collider of its
  // own, so its body can touch the ground only through the lid.
  lid->transform()->setLocalPosition({0, -1, 0});
  auto* lidCollider = lid->AddComponent<BoxCollider>();
  crate->AddComponent<Rigidbody>();
  ContactLog* crateLog = log(crate);
  log(lid);
  stepUntil([&] { return !trace.empty(); }, 100);
  // The ground sees the body's object; the collider's object and the body's both hear it.
  EXPECT_EQ(trace,
            (Trace{"ground.CollisionEnter(crate)", "lid.CollisionEnter(ground)", "crate.CollisionEnter(ground)"}));
  ASSERT_GE(crateLog->lastCollision.contactCount(), 1);
  EXPECT_EQ(crateLog->lastCollision.GetContact(0).thisCollider, lidCollider);
}

TEST_F(Contacts, SleepingBodiesKeepTheirPairButGetNoStayMessages) {
  ground();
  GameObject* b = box("crate", {0, 0.5f, 0}, {1, 1, 1});
  auto* rb = b->AddComponent<Rigidbody>();
  log(b);
  stepUntil([&] { return rb->IsSleeping(); }, 200);
  ASSERT_TRUE(rb->IsSleeping());
  trace.clear();
  steps(5);
  EXPECT_TRUE(trace.empty());
  // A stay after waking, not a fresh enter, shows that the pair outlived the sleep.
  rb->WakeUp();
  steps(1);
  EXPECT_EQ(trace, (Trace{"crate.CollisionStay(ground)"}));
}

TEST_F(Contacts, AMessageMayDeactivateTheOtherObjectWhichThenHearsNothing) {
  GameObject* zone = box("zone", {0, 0, 0}, {4, 4, 4}, true);
  GameObject* coin = ball("coin", {0, 0, 0});
  coin->GetComponent<Rigidbody>()->useGravity = false;
  ContactLog* z = log(zone);
  log(coin);
  // The log writes its line before it calls this, so the zone's enter is in the trace. The coin is
  // inactive by the time its turn comes, and the two later steps add neither a stay nor an exit.
  z->onTriggerEnter = [](Collider& other) { other.gameObject()->SetActive(false); };
  steps(3);
  EXPECT_EQ(trace, (Trace{"zone.TriggerEnter(coin)"}));
}

TEST_F(Contacts, AFaultInAMessageIsLoggedAndTheOtherReceiversStillHearIt) {
  LogCapture logs;
  GameObject* zone = box("zone", {0, 0, 0}, {4, 4, 4}, true);
  GameObject* coin = ball("coin", {0, 0, 0});
  coin->GetComponent<Rigidbody>()->useGravity = false;
  // The line is written before the throw, so the failing receiver still shows in the trace. The
  // label "zone2" tells the second log on the same object apart.
  log(zone)->onTriggerEnter = [](Collider&) { throw std::runtime_error("zone fault"); };
  log(zone, "zone2");
  log(coin);
  steps(1);
  EXPECT_EQ(trace, (Trace{"zone.TriggerEnter(coin)", "zone2.TriggerEnter(coin)", "coin.TriggerEnter(zone)"}));
  EXPECT_EQ(logs.count("zone fault"), 1);
}

}  // namespace
}  // namespace tw::test
