/*
 * Drives rigid bodies by forces, moves, parents and contacts and checks where they end up, how
 * fast they go and whether they sleep. Forces and kinematic moves are asked for first and carried
 * out by the next step, so the tests set them up and then step. Resting heights follow from the
 * top of the support plus the half size of the body. Tests that wait for sleep use it as the sign
 * that a body has settled. The last tests need no fixture: they build their own worlds to compare
 * two runs and to try the static access to physics.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "engine/core/Transform.hpp"
#include "engine/physics/Physics.hpp"
#include "tests/engine/physics/PhysicsFixture.hpp"

namespace tw::test {
namespace {

using Bodies = PhysicsTest;

TEST_F(Bodies, EachForceModeChangesTheVelocityByItsRuleInTheNextStepOnly) {
  struct Case {
    ForceMode mode;
    float dv;  // mass 2, F = (10, 0, 0), step 0.02
  };
  // With F = 10, mass 2 and a step of 0.02: Force gives 10 / 2 * 0.02 = 0.1, Acceleration leaves
  // out the mass and gives 10 * 0.02 = 0.2, Impulse leaves out the time and gives 10 / 2 = 5, and
  // VelocityChange leaves out both and gives 10.
  const Case cases[] = {{ForceMode::Force, 0.1f},
                        {ForceMode::Acceleration, 0.2f},
                        {ForceMode::Impulse, 5.0f},
                        {ForceMode::VelocityChange, 10.0f}};
  std::vector<Rigidbody*> rbs;
  for (int i = 0; i < 4; ++i) {
    // The balls stand 10 apart along z and move along x, so they cannot touch and disturb each
    // other's speed.
    Rigidbody* rb =
        ball("b" + std::to_string(i), {0, 0, 10.0f * static_cast<float>(i)}, 0.5f, 2.0f)->GetComponent<Rigidbody>();
    rb->useGravity = false;
    rb->AddForce({10, 0, 0}, cases[i].mode);
    rbs.push_back(rb);
  }
  EXPECT_EQ(rbs[0]->velocity(), Vector3::zero());  // nothing acts before the step
  steps(1);
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(static_cast<int>(cases[i].mode));
    EXPECT_NEAR(rbs[i]->velocity().x, cases[i].dv, 1e-5f);
    EXPECT_FLOAT_EQ(rbs[i]->velocity().y, 0.0f);
  }
  steps(3);  // no force any more: the bodies coast
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(rbs[i]->velocity().x, cases[i].dv, 1e-5f);
  // The impulse body covers 5 * 4 * 0.02 = 0.4. The first step counts in full, so the velocity has
  // to change before the position is advanced.
  EXPECT_NEAR(rbs[2]->transform()->position().x, 5.0f * 4 * kStep, 1e-4f);
}

TEST_F(Bodies, AFrozenAxisNeverMovesUnderForcesTorquesOrContacts) {
  struct Case {
    RigidbodyConstraints freeze;
    int axis;  // 0..2 position axis, 3 the rotation
  };
  const Case cases[] = {{RigidbodyConstraints::FreezePositionX, 0},
                        {RigidbodyConstraints::FreezePositionY, 1},
                        {RigidbodyConstraints::FreezePositionZ, 2},
                        {RigidbodyConstraints::FreezeRotation, 3}};
  GameObject* slope = box("slope", {0, 0, 0}, {60, 1, 60});
  slope->transform()->setRotation(Quaternion::Euler(0, 0, 20));  // contacts push sideways too
  std::vector<Rigidbody*> rbs;
  for (int i = 0; i < 4; ++i) {
    GameObject* go = world.CreateGameObject("cube" + std::to_string(i));
    // The cubes start at z = -12, -4, 4 and 12, above the slope and clear of each other.
    go->transform()->setPosition({0, 2.0f, -12.0f + 8.0f * static_cast<float>(i)});
    go->AddComponent<BoxCollider>();
    auto* rb = go->AddComponent<Rigidbody>();
    rb->constraints = cases[i].freeze;
    rbs.push_back(rb);
  }
  std::vector<Vector3> startPos;
  std::vector<Quaternion> startRot;
  for (Rigidbody* rb : rbs) {
    startPos.push_back(rb->transform()->position());
    startRot.push_back(rb->transform()->rotation());
  }
  for (int s = 0; s < 60; ++s) {
    // A force lasts for one step, so the pushes are given again before each step. The one off the
    // centre adds a turn as well.
    for (Rigidbody* rb : rbs) {
      rb->AddForce({30, 20, -25});
      rb->AddTorque({5, -3, 4});
      rb->AddForceAtPosition({0, 0, 10}, rb->transform()->position() + Vector3{1, 1, 0}, ForceMode::Impulse);
    }
    steps(1);
  }
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    const Vector3 p = rbs[i]->transform()->position();
    const Quaternion q = rbs[i]->transform()->rotation();
    const float moved[3] = {p.x - startPos[i].x, p.y - startPos[i].y, p.z - startPos[i].z};
    if (cases[i].axis < 3) {
      // Exactly zero, with no tolerance: even a tiny drift per step would fail after 60 steps.
      EXPECT_EQ(moved[cases[i].axis], 0.0f);
      // A neighbouring axis must have moved, which proves that the body was free to move and not
      // just stuck: x checks y, y checks z and z checks x.
      EXPECT_GT(std::fabs(moved[(cases[i].axis + 1) % 3]), 0.1f);
    } else {
      EXPECT_EQ(q, startRot[i]);
      EXPECT_GT(std::fabs(moved[0]), 0.1f);
    }
  }
}

TEST_F(Bodies, ABodyLeftAtRestFallsAsleepAndAPushWakesIt) {
  ground();
  GameObject* go = world.CreateGameObject("crate");
  // The underside starts 0.1 above the ground, so the crate has a short drop to settle from.
  go->transform()->setPosition({0, 0.6f, 0});
  go->AddComponent<BoxCollider>();
  auto* rb = go->AddComponent<Rigidbody>();
  EXPECT_FALSE(rb->IsSleeping());
  const int taken = stepUntil([&] { return rb->IsSleeping(); }, 200);
  ASSERT_GT(taken, 20);  // it settles for a while first
  EXPECT_EQ(rb->velocity(), Vector3::zero());

  rb->setVelocity(Vector3::zero());  // a zero write keeps it asleep
  steps(5);
  EXPECT_TRUE(rb->IsSleeping());

  rb->AddForce({0, 0, 400});
  EXPECT_FALSE(rb->IsSleeping());  // at once, not only in the step
  const float z = go->transform()->position().z;
  steps(1);
  EXPECT_GT(go->transform()->position().z, z);

  stepUntil([&] { return rb->IsSleeping(); }, 400);
  // The wait above drops its result, so this check is what catches a body that never fell asleep.
  ASSERT_TRUE(rb->IsSleeping());
  go->transform()->setPosition(go->transform()->position() + Vector3{0, 1, 0});  // a script's move wakes it too
  steps(1);
  EXPECT_FALSE(rb->IsSleeping());
  EXPECT_LT(go->transform()->position().y, 1.6f);  // and it falls from its new place
}

TEST_F(Bodies, ABodyAsleepOnAStaticColliderWakesWhenTheColliderMovesOrGoes) {
  // The shelf's top is at 0 and the floor's at -10. The ball therefore rests at 0.5, at -1.5 once
  // the shelf is 2 lower, and at -9.5 when the shelf is gone.
  GameObject* shelf = box("shelf", {0, -0.5f, 0}, {4, 1, 4});
  GameObject* floor = box("floor", {0, -10.5f, 0}, {4, 1, 4});
  Rigidbody* rb = ball("ball", {0, 0.5f, 0})->GetComponent<Rigidbody>();
  ASSERT_GT(stepUntil([&] { return rb->IsSleeping(); }, 200), 0);
  shelf->transform()->setPosition({0, -2.5f, 0});
  steps(1);
  EXPECT_FALSE(rb->IsSleeping());
  ASSERT_GT(stepUntil([&] { return rb->IsSleeping(); }, 300), 0);
  EXPECT_NEAR(rb->transform()->position().y, -1.5f, 0.02f);  // followed the shelf down

  world.DestroyImmediate(shelf);
  // Destroying the support wakes the ball at once, whereas the move above is given a step before
  // the check.
  EXPECT_FALSE(rb->IsSleeping());
  ASSERT_GT(stepUntil([&] { return rb->IsSleeping(); }, 300), 0);
  EXPECT_NEAR(rb->transform()->position().y, -9.5f, 0.02f);
  (void)floor;
}

TEST_F(Bodies, ARigidBodyAddedAtRunTimeTakesItsChildCollidersAndFallsAtOnce) {
  ground();
  GameObject* crate = world.CreateGameObject("crate");
  crate->transform()->setPosition({0, 3, 0});
  GameObject* part = world.CreateGameObject("part");
  part->transform()->SetParent(crate->transform());
  part->transform()->setLocalPosition({1, 0, 0});
  auto* partCollider = part->AddComponent<BoxCollider>();
  steps(5);
  EXPECT_EQ(crate->transform()->position().y, 3.0f);  // static so far
  EXPECT_EQ(partCollider->attachedRigidbody(), nullptr);

  auto* rb = crate->AddComponent<Rigidbody>();
  // The link to the child's collider is in place as soon as the body is added, before a step has
  // run.
  EXPECT_EQ(partCollider->attachedRigidbody(), rb);
  steps(1);
  EXPECT_LT(crate->transform()->position().y, 3.0f);
  stepUntil([&] { return rb->IsSleeping(); }, 400);
  // It rests on its child's box, whose centre is half a unit above the ground.
  EXPECT_NEAR(part->transform()->position().y, 0.5f, 0.02f);
  // The part comes down without drifting sideways.
  EXPECT_NEAR(part->transform()->position().x, 1.0f, 0.05f);
}

TEST_F(Bodies, PiecesTakenOffAKinematicFigureStayPutUntilGivenABodyOfTheirOwn) {
  ground();
  GameObject* fig = world.CreateGameObject("figure");
  fig->transform()->setPosition({0, 3, 0});
  auto* figBody = fig->AddComponent<Rigidbody>();
  figBody->isKinematic = true;
  std::vector<GameObject*> pieces;
  for (int i = 0; i < 3; ++i) {
    GameObject* p = world.CreateGameObject("piece" + std::to_string(i));
    p->transform()->SetParent(fig->transform());
    // The pieces sit at x = -1, 0 and 1, and with a size of 0.5 there is a gap between them.
    p->transform()->setLocalPosition({static_cast<float>(i) - 1.0f, 0, 0});
    p->AddComponent<BoxCollider>()->size = {0.5f, 0.5f, 0.5f};
    pieces.push_back(p);
  }
  fig->transform()->setPosition({0, 4, 0});  // the pieces ride along
  RaycastHit hit;
  // The ray comes down on the piece at x = -1. Its centre is at 4 after the move and its half
  // height is 0.25, hence the hit at 4.25. No step has run since the move.
  ASSERT_TRUE(Physics::Raycast({-1, 10, 0}, Vector3::down(), hit));
  EXPECT_EQ(hit.collider->gameObject(), pieces[0]);
  EXPECT_EQ(hit.rigidbody.get(), figBody);
  EXPECT_NEAR(hit.point.y, 4.25f, 1e-3f);

  // The pieces keep their world positions when they lose the parent, so they hang at 4.
  for (GameObject* p : pieces) p->transform()->SetParent(nullptr);
  steps(3);
  for (GameObject* p : pieces) {
    EXPECT_EQ(p->transform()->position().y, 4.0f);  // static now: nothing moves them
    EXPECT_EQ(p->GetComponent<Collider>()->attachedRigidbody(), nullptr);
  }
  ASSERT_TRUE(Physics::Raycast({-1, 10, 0}, Vector3::down(), hit));
  EXPECT_EQ(hit.rigidbody.get(), nullptr);

  // Only this piece gets a body. It falls and rests at its half height, 0.25, while its neighbour
  // stays at 4.
  auto* rb = pieces[0]->AddComponent<Rigidbody>();
  stepUntil([&] { return rb->IsSleeping(); }, 400);
  EXPECT_NEAR(pieces[0]->transform()->position().y, 0.25f, 0.02f);
  EXPECT_EQ(pieces[1]->transform()->position().y, 4.0f);
}

TEST_F(Bodies, ABodyMovedByItsScriptUnderAParentGoesWhereTheParentIsNow) {
  // A script moves the body step after step; between moves its parent moves, it changes parents,
  // and a parent further up moves.
  GameObject* holder = world.CreateGameObject("holder");
  GameObject* base = world.CreateGameObject("base");
  GameObject* other = world.CreateGameObject("other");
  other->transform()->setPosition({0, 0, 20});
  GameObject* crate = box("crate", {0, 0, 0}, {1, 1, 1});
  crate->AddComponent<Rigidbody>()->isKinematic = true;
  crate->transform()->SetParent(holder->transform());
  // The rows run in order on the same objects, each starting from the state the one before it
  // left. The centre is where the crate should be in world space after the move.
  const struct {
    std::function<void()> move;
    Vector3 centre;
  } cases[] = {
      {[&] {
         crate->transform()->setLocalPosition({1, 0, 0});
       },
       {1, 0, 0}},
      {[&] {
         // A quarter turn about y points the holder's x axis along -z, so a local (2, 0, 0) lands
         // at (0, 2, -2).
         holder->transform()->setPositionAndRotation({0, 2, 0}, Quaternion::Euler(0, 90, 0));
         crate->transform()->setLocalPosition({2, 0, 0});
       },
       {0, 2, -2}},
      {[&] {
         // The holder keeps its turn from the row before, so one more unit of local x means one
         // less in world z.
         crate->transform()->setLocalPosition({3, 0, 0});
       },
       {0, 2, -3}},
      {[&] {
         // With false the crate keeps its local (3, 0, 0) and takes it to the new parent at z =
         // 20. It leaves the holder before that is destroyed.
         crate->transform()->SetParent(other->transform(), false);
         world.DestroyImmediate(holder);
       },
       {3, 0, 20}},
      {[&] { other->transform()->SetParent(base->transform(), false); }, {3, 0, 20}},
      {[&] {
         // Moves the parent of the crate's parent, so the change has to travel down two levels.
         base->transform()->setPosition({0, 6, 0});
       },
       {3, 6, 20}},
  };
  for (const auto& c : cases) {
    c.move();
    steps(1);
    RaycastHit hit;
    // The ray starts 10 above the expected centre and must meet the top face, half a unit above
    // it. A body left at its old place would be missed or hit at the wrong height.
    ASSERT_TRUE(Physics::Raycast(c.centre + Vector3{0, 10, 0}, Vector3::down(), hit));
    EXPECT_EQ(hit.collider->gameObject(), crate);
    EXPECT_NEAR(hit.point.x, c.centre.x, 1e-4f);
    EXPECT_NEAR(hit.point.y, c.centre.y + 0.5f, 1e-4f);
    EXPECT_NEAR(hit.point.z, c.centre.z, 1e-4f);
  }
}

TEST_F(Bodies, AnImpulseAfterAMoveTurnsTheBodyByItsInertiaWhereTheMovePutIt) {
  // A 4 x 1 x 1 box, moved by its script and turned by MoveRotation to lie along y, a query in
  // between; the angular impulse about x then meets the inertia of a box long across x,
  // 17 / 12, not the 2 / 12 of the box as it lay before (eight times the turn).
  GameObject* bar = box("bar", {0, 0, 0}, {4, 1, 1});
  auto* rb = bar->AddComponent<Rigidbody>();
  rb->useGravity = false;
  // Without drag the turning speed after the step is the impulse over the inertia and nothing
  // else.
  rb->angularDrag = 0.0f;
  steps(1);
  bar->transform()->setPosition({0, 5, 0});
  rb->MoveRotation(Quaternion::Euler(0, 0, 90));
  RaycastHit hit;
  EXPECT_TRUE(Physics::Raycast({0, 20, 0}, Vector3::down(), hit));
  // The impulse comes after the move and the turn, so it must use the new pose: 1 / (17 / 12) is
  // about 0.706, where the old pose would give 1 / (2 / 12) = 6.
  rb->AddTorque({1, 0, 0}, ForceMode::Impulse);
  steps(1);
  EXPECT_NEAR(rb->angularVelocity().x, 12.0f / 17.0f, 1e-3f);
  EXPECT_NEAR(bar->transform()->position().y, 5.0f, 1e-4f);
}

TEST_F(Bodies, AnExplosionPushesAwayFromItsCentreAndHarderWhenNearer) {
  Rigidbody* near = ball("near", {2, 0, 0})->GetComponent<Rigidbody>();
  Rigidbody* far = ball("far", {0, 0, -4})->GetComponent<Rigidbody>();
  Rigidbody* out = ball("out", {-12, 0, 0})->GetComponent<Rigidbody>();  // nearest point 11.5 away
  Rigidbody* lifted = ball("lifted", {0, 0, 6})->GetComponent<Rigidbody>();
  // Gravity would add a downward speed in the step and spoil the checks on y and on the total.
  for (Rigidbody* rb : {near, far, out, lifted}) rb->useGravity = false;
  for (Rigidbody* rb : {near, far, out}) rb->AddExplosionForce(100, Vector3::zero(), 10, 0, ForceMode::Impulse);
  // The strength still uses the real centre: the surface is 5.5 away, which leaves 45 of 100. Only
  // the direction uses the centre lowered by 3: (0, 3, 6), of length 6.71, so about 20.1 of the 45
  // goes up and 40.2 along z.
  lifted->AddExplosionForce(100, Vector3::zero(), 10, 3, ForceMode::Impulse);
  steps(1);
  // Linear fall-off from the nearest surface: 1 - 1.5/10 and 1 - 3.5/10 of 100.
  EXPECT_NEAR(near->velocity().x, 85.0f, 0.01f);
  EXPECT_NEAR(far->velocity().z, -65.0f, 0.01f);
  EXPECT_NEAR(near->velocity().y, 0.0f, 1e-5f);
  // Beyond the radius there is no push at all, not a small or a negative one.
  EXPECT_EQ(out->velocity(), Vector3::zero());
  // The upward modifier lowers the apparent centre: the push tilts up, with the same strength.
  EXPECT_NEAR(lifted->velocity().y, 45.0f * 3.0f / std::sqrt(45.0f), 0.01f);
  EXPECT_GT(lifted->velocity().z, 0.0f);
  EXPECT_NEAR(lifted->velocity().magnitude(), 45.0f, 0.01f);
}

TEST_F(Bodies, AKinematicMoveSweepsItsBodyThereAndPushesWhatIsInTheWay) {
  ground();
  GameObject* pusher = box("pusher", {-3, 0.5f, 0}, {1, 1, 1});
  auto* kin = pusher->AddComponent<Rigidbody>();
  kin->isKinematic = true;
  Rigidbody* target = ball("target", {0, 0.5f, 0})->GetComponent<Rigidbody>();
  kin->AddForce({0, 1000, 0});  // forces do not move a kinematic body
  for (int i = 1; i <= 100; ++i) {
    // Each step moves 0.05, so 100 steps lead from -3 to 2. The target is asked for before the
    // step that carries it out.
    kin->MovePosition({-3.0f + 0.05f * static_cast<float>(i), 0.5f, 0});
    steps(1);
  }
  EXPECT_NEAR(pusher->transform()->position().x, 2.0f, 1e-5f);
  EXPECT_FLOAT_EQ(pusher->transform()->position().y, 0.5f);
  // The pusher's front face ends at 2.5, so the ball's centre must lie beyond it. A pusher that
  // jumped through the ball would leave it behind.
  EXPECT_GT(target->transform()->position().x, 2.5f);  // pushed ahead of the pusher
}

// Runs a small pile-up in a world of its own and returns every body's pose.
std::vector<float> runPile() {
  // The world is local, so the two runs share no objects and the result has to be copied out
  // before it goes.
  World w;
  w.addModule<PhysicsWorld>();
  GameObject* g = w.CreateGameObject("ground");
  g->AddComponent<BoxCollider>()->size = {20, 1, 20};
  std::vector<Rigidbody*> rbs;
  for (int i = 0; i < 30; ++i) {
    GameObject* go = w.CreateGameObject("b");
    // The small offsets repeat every 5 bodies in x and every 3 in z, so the stack is uneven and
    // topples into many contacts. Spheres and turned boxes take turns.
    go->transform()->setPosition(
        {0.13f * static_cast<float>(i % 5), 1.0f + 0.7f * static_cast<float>(i), 0.1f * static_cast<float>(i % 3)});
    if (i % 2) {
      go->AddComponent<SphereCollider>()->radius = 0.3f;
    } else {
      go->AddComponent<BoxCollider>()->size = {0.5f, 0.4f, 0.6f};
      go->transform()->setRotation(Quaternion::Euler(10.0f * static_cast<float>(i), 5, 0));
    }
    rbs.push_back(go->AddComponent<Rigidbody>());
  }
  for (int s = 0; s < 150; ++s) {
    // The push goes to the next body on each of the 150 steps, so each of the 30 gets five of
    // them.
    rbs[static_cast<std::size_t>(s % 30)]->AddForce({3, 0, -2}, ForceMode::Impulse);
    w.step(1.0f / 60.0f);
  }
  std::vector<float> out;
  for (Rigidbody* rb : rbs) {
    const Vector3 p = rb->transform()->position();
    const Quaternion q = rb->transform()->rotation();
    // Seven floats for a body, position then rotation, so index 1 is the height of the first one.
    out.insert(out.end(), {p.x, p.y, p.z, q.x, q.y, q.z, q.w});
  }
  return out;
}

TEST(PhysicsDeterminism, TwoIdenticalRunsGiveBitIdenticalPoses) {
  const std::vector<float> a = runPile();
  const std::vector<float> b = runPile();
  ASSERT_EQ(a.size(), b.size());
  // Compares bytes and not values, so 0 and -0 would count as different.
  EXPECT_EQ(std::memcmp(a.data(), b.data(), a.size() * sizeof(float)), 0);
  EXPECT_GT(a[1], 0.0f);  // the pile did not fall through the ground
}

TEST(PhysicsStatics, ReachTheCurrentWorldsPhysicsAndRefuseAWorldWithout) {
  World bare;
#ifdef NDEBUG
  // Release builds report the missing module with an exception.
  EXPECT_THROW((void)Physics::gravity(), std::logic_error);
#else
  // Builds with assertions end the process instead. The death test runs the call in a child
  // process, so the test itself goes on.
  EXPECT_DEATH((void)Physics::gravity(), "no PhysicsWorld");
#endif
  // The bare world is still alive, but the newer one is now the one the static calls reach.
  World w;
  w.addModule<PhysicsWorld>();
  EXPECT_EQ(Physics::gravity(), (Vector3{0, -9.81f, 0}));
  Physics::setGravity({0, 0, -1});
  // Reads the value from the module itself, which shows that the static setter wrote to this
  // world.
  EXPECT_EQ(w.module<PhysicsWorld>()->gravity(), (Vector3{0, 0, -1}));
}

}  // namespace
}  // namespace tw::test
