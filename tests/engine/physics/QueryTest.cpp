/*
 * Places colliders at known distances and checks what ray casts and sphere overlaps report about
 * them. Most scenes are queried without a step in between, so the tests also require queries to
 * see new, moved, disabled and reparented objects at once. Expected distances follow from the
 * centre of a shape less its half size, and objects are mostly told apart by name. Layer masks,
 * the trigger setting and an ignored transform then narrow the same scene down.
 */
#include <gtest/gtest.h>

#include "engine/core/Transform.hpp"
#include "engine/physics/CapsuleCollider.hpp"
#include "engine/physics/CylinderCollider.hpp"
#include "engine/physics/Physics.hpp"
#include "tests/engine/physics/PhysicsFixture.hpp"

namespace tw::test {
namespace {

using Queries = PhysicsTest;

TEST_F(Queries, ARayReturnsTheNearestHitOnTheLayersOfItsMask) {
  box("masked", {0, 0, 2}, {1, 1, 1})->setLayer(8);
  box("middle", {0, 0, 5}, {1, 1, 1});
  box("back", {0, 0, 8}, {1, 1, 1});
  RaycastHit hit;
  // The direction has length 2, yet the distance is expected in world units: the front face is at
  // 2 - 0.5 = 1.5, not 0.75 lengths of the direction.
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 2}, hit));
  EXPECT_EQ(hit.collider->gameObject()->name(), "masked");
  EXPECT_NEAR(hit.distance, 1.5f, 1e-4f);

  // Clears bit 8 and sets all the others, so the box on layer 8 drops out and the ray goes on to
  // the next one.
  LayerMask notEight{~(1u << 8)};
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100.0f, notEight, hit));
  EXPECT_EQ(hit.collider->gameObject()->name(), "middle");
  EXPECT_NEAR(hit.distance, 4.5f, 1e-4f);
  EXPECT_NEAR(hit.point.z, 4.5f, 1e-4f);
  EXPECT_NEAR(hit.normal.z, -1.0f, 1e-4f);
  EXPECT_EQ(hit.rigidbody, nullptr);
  EXPECT_EQ(hit.transform->gameObject()->name(), "middle");

  // The nearest face the mask allows is at 4.5, just past the limit of 4.
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 4.0f, notEight));  // too short
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100.0f, LayerMask::Only(3)));
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, -1}));  // nothing behind

  // The ray starts at z = -10 and crosses all three boxes; the mask leaves two.
  const auto all = Physics::RaycastAll({0, 0, -10}, {0, 0, 1}, 100.0f, notEight);
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[0].collider->gameObject()->name(), "middle");
  EXPECT_EQ(all[1].collider->gameObject()->name(), "back");
}

TEST_F(Queries, TriggersAreHitUnlessTheQueryOrTheWorldSaysOtherwise) {
  box("zone", {0, 0, 3}, {1, 1, 1}, true);
  box("wall", {0, 0, 6}, {1, 1, 1});
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
  EXPECT_EQ(hit.collider->gameObject()->name(), "zone");
  // Ignore applies to this query alone, and the ray passes through the zone to the wall behind it.
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100.0f, LayerMask::All(), QueryTriggerInteraction::Ignore));
  EXPECT_EQ(hit.collider->gameObject()->name(), "wall");
  // This changes what a query does when it names no trigger rule. A query that names one still
  // gets its way, as the last overlap shows by finding the zone with Collide.
  Physics::setQueriesHitTriggers(false);
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
  EXPECT_EQ(hit.collider->gameObject()->name(), "wall");
  EXPECT_EQ(Physics::OverlapSphere({0, 0, 3}, 0.1f).size(), 0u);
  EXPECT_EQ(Physics::OverlapSphere({0, 0, 3}, 0.1f, LayerMask::All(), QueryTriggerInteraction::Collide).size(), 1u);
}

TEST_F(Queries, AStaticColliderMovedByAScriptIsFoundAtItsNewPlace) {
  GameObject* parent = world.CreateGameObject("base");
  GameObject* wall = box("wall", {5, 0, 0}, {1, 1, 1});
  wall->transform()->SetParent(parent->transform());
  // The step lets the world run once with the wall at its first place, so the queries below would
  // catch a stale position.
  steps(1);
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}));

  // The parent is still at the origin, so the wall's local position becomes (0, 0, 10) as well.
  // The later move and scale of the parent act on that value.
  wall->transform()->setPosition({0, 0, 10});
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {1, 0, 0}));
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
  EXPECT_NEAR(hit.distance, 9.5f, 1e-4f);

  parent->transform()->setPosition({0, 0, 10});   // a parent's move carries it along
  parent->transform()->setLocalScale({1, 1, 4});  // and so does its scale
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
  EXPECT_NEAR(hit.distance, 48.0f, 1e-3f);  // centre at 10 + 4 * 10, half depth 2
}

TEST_F(Queries, AHitOnAChildOfABodyNamesTheChildColliderTheBodyAndTheBodysTransform) {
  GameObject* crate = world.CreateGameObject("crate");
  crate->transform()->setPosition({0, 0, 5});
  GameObject* a = world.CreateGameObject("a");
  a->transform()->SetParent(crate->transform());
  a->transform()->setLocalPosition({-1, 0, 0});
  a->AddComponent<BoxCollider>();
  GameObject* b = world.CreateGameObject("b");
  b->transform()->SetParent(crate->transform());
  b->transform()->setLocalPosition({1, 0, 0});
  b->AddComponent<SphereCollider>();
  b->setLayer(4);
  // The body is added after its children have their colliders and must still take them in.
  auto* rb = crate->AddComponent<Rigidbody>();
  rb->isKinematic = true;

  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({1, 0, 0}, {0, 0, 1}, hit));
  EXPECT_EQ(hit.collider->gameObject(), b);
  EXPECT_EQ(hit.rigidbody.get(), rb);
  // The transform is the one of the body's object, while the collider above is the child's.
  EXPECT_EQ(hit.transform.get(), crate->transform());
  EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
  // The child's own layer counts, not the body's.
  EXPECT_FALSE(Physics::Raycast({1, 0, 0}, {0, 0, 1}, 100.0f, LayerMask{~(1u << 4)}));
  // The same mask still finds the box, since neither it nor the crate was put on layer 4.
  ASSERT_TRUE(Physics::Raycast({-1, 0, 0}, {0, 0, 1}, 100.0f, LayerMask{~(1u << 4)}, hit));
  EXPECT_EQ(hit.collider->gameObject(), a);
}

TEST_F(Queries, OverlapSphereFindsEveryColliderTouchingTheSphereInCreationOrder) {
  GameObject* inside = box("inside", {0, 0, 0}, {0.2f, 0.2f, 0.2f});
  GameObject* edge = ball("edge", {2.4f, 0, 0});  // surface 1.9 from the centre
  box("away", {0, 5, 0}, {1, 1, 1});
  GameObject* capsule = world.CreateGameObject("capsule");
  capsule->transform()->setPosition({0, 0, -3});
  // Direction 2 lays the capsule along z. Its tip lies exactly 2 from the origin, so the first
  // query also checks that a bare touch counts.
  capsule->AddComponent<CapsuleCollider>()->direction = 2;  // reaches to z = -2
  GameObject* disk = world.CreateGameObject("disk");
  disk->transform()->setPosition({0, -2.5f, 0});
  disk->AddComponent<CylinderCollider>()->height = 1.2f;  // top at y = -1.9
  disk->setLayer(5);

  auto names = [](const std::vector<Collider*>& cs) {
    std::vector<std::string> out;
    for (Collider* c : cs) out.push_back(c->gameObject()->name());
    return out;
  };
  EXPECT_EQ(names(Physics::OverlapSphere({0, 0, 0}, 2.0f)),
            (std::vector<std::string>{"inside", "edge", "capsule", "disk"}));
  // The edge and the disk begin at 1.9 and the capsule at 2, so a radius of 1.8 leaves the inner
  // box alone.
  EXPECT_EQ(names(Physics::OverlapSphere({0, 0, 0}, 1.8f)), (std::vector<std::string>{"inside"}));
  EXPECT_EQ(names(Physics::OverlapSphere({0, 0, 0}, 2.0f, LayerMask{~(1u << 5)})),
            (std::vector<std::string>{"inside", "edge", "capsule"}));
  (void)inside;
  (void)edge;
}

TEST_F(Queries, OverlapSphereLeavesOutTheCollidersOnAndBelowTheTransformItIgnores) {
  // A walker (a kinematic body with a box) carrying a figure of two pieces on a body of its own,
  // beside a crate whose body holds two pieces, and a rock.
  auto kinematic = [](GameObject* go) { go->AddComponent<Rigidbody>()->isKinematic = true; };
  auto piece = [&](const std::string& name, GameObject* parent, const Vector3& local) {
    GameObject* go = world.CreateGameObject(name);
    go->transform()->SetParent(parent->transform());
    // Set after the parent, so that the offset is measured from the parent and not from the
    // world's origin.
    go->transform()->setLocalPosition(local);
    go->AddComponent<SphereCollider>()->radius = 0.2f;
    return go;
  };
  GameObject* walker = box("walker", {0, 0, 0}, {1, 1, 1});
  kinematic(walker);
  GameObject* figure = world.CreateGameObject("figure");
  figure->transform()->SetParent(walker->transform());
  // The figure has a body of its own below the walker's, which lets the checks tell the hierarchy
  // apart from the body.
  kinematic(figure);
  piece("head", figure, {0, 0.6f, 0});
  piece("foot", figure, {0, -0.6f, 0});
  GameObject* crate = world.CreateGameObject("crate");
  crate->transform()->setPosition({1.2f, 0, 0});
  kinematic(crate);
  GameObject* lid = piece("lid", crate, {0, 0.3f, 0});
  piece("base", crate, {0, -0.3f, 0});
  box("rock", {-1.2f, 0, 0}, {0.5f, 0.5f, 0.5f});
  box("away", {0, 5, 0}, {1, 1, 1});

  auto names = [](const std::vector<Collider*>& cs) {
    std::vector<std::string> out;
    for (Collider* c : cs) out.push_back(c->gameObject()->name());
    return out;
  };
  const auto around = [&](const Transform* ignoring) {
    // Within 1.5 of the origin lie all the colliders but the one named "away", whose nearest face
    // is at 4.5.
    return names(Physics::OverlapSphere({0, 0, 0}, 1.5f, LayerMask::All(), QueryTriggerInteraction::Ignore, ignoring));
  };
  EXPECT_EQ(around(nullptr), (std::vector<std::string>{"walker", "head", "foot", "lid", "base", "rock"}));
  // The head and the foot go too, though they belong to another body: being below the transform
  // decides.
  EXPECT_EQ(around(walker->transform()), (std::vector<std::string>{"lid", "base", "rock"}));
  // The walker is above the ignored transform, not below it, so it is still found.
  EXPECT_EQ(around(figure->transform()), (std::vector<std::string>{"walker", "lid", "base", "rock"}));
  // One piece of a body: the body's other pieces are still found.
  EXPECT_EQ(around(lid->transform()), (std::vector<std::string>{"walker", "head", "foot", "base", "rock"}));
}

TEST_F(Queries, AnInactiveObjectHasNoCollider) {
  GameObject* wall = box("wall", {0, 0, 3}, {1, 1, 1});
  EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}));
  wall->SetActive(false);
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}));
  wall->SetActive(true);
  EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}));
  // The object is active here. Disabling the collider alone is enough to hide it from the ray.
  wall->GetComponent<Collider>()->setEnabled(false);
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}));
}

}  // namespace
}  // namespace tw::test
