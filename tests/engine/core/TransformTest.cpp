/*
 * Checks the transform hierarchy: conversion between local and world values, reparenting, rotation
 * and movement, sibling order and the tree version. The fixture makes objects at the root, and a
 * test then parents them and compares poses within a tolerance. Expected values follow from
 * scaling first, then rotating, then moving, with a 90 degree yaw turning +X to -Z and +Z to +X.
 * SetParent's second argument decides whether the world pose or the local values survive.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/World.hpp"
#include "tests/engine/math/Near.hpp"

namespace tw::test {
namespace {

class Transforms : public ::testing::Test {
 protected:
  // The new object has no parent yet, so the local values given here are its world values too,
  // until a test parents it.
  Transform* make(const char* name, Vector3 pos = {}, Vector3 euler = {}, Vector3 scale = Vector3::one()) {
    Transform* t = world.CreateGameObject(name)->transform();
    t->setLocalPosition(pos);
    t->setLocalEulerAngles(euler);
    t->setLocalScale(scale);
    return t;
  }
  World world;
};

// A parent's pose, with one point given both in the parent's space and in the world.
struct ParentCase {
  Vector3 parentPos, parentEuler, parentScale, childLocal, childWorld;
};

class ChildOfParent : public Transforms, public ::testing::WithParamInterface<ParentCase> {};

TEST_P(ChildOfParent, WorldPositionComesThroughTheParentAndBack) {
  const ParentCase c = GetParam();
  Transform* parent = make("parent", c.parentPos, c.parentEuler, c.parentScale);
  Transform* child = make("child");
  // Passing false keeps the local values, so the child's pose comes purely from the parent and the
  // position set next.
  child->SetParent(parent, false);
  child->setLocalPosition(c.childLocal);
  EXPECT_TRUE(VecNear(child->position(), c.childWorld));
  EXPECT_TRUE(VecNear(parent->TransformPoint(c.childLocal), c.childWorld));
  EXPECT_TRUE(VecNear(parent->InverseTransformPoint(c.childWorld), c.childLocal));

  // Clears the position first, so that setPosition has to work the local value out again instead
  // of finding it already there.
  child->setLocalPosition({});
  child->setPosition(c.childWorld);
  EXPECT_TRUE(VecNear(child->localPosition(), c.childLocal));
}

// Fourth case traced: (1,0,0) scaled by 2 is (2,0,0), yaw 90 makes it (0,0,-2), and adding (1,2,3)
// gives (1,2,1). In the fifth, rotating before scaling would give (0,1,0) instead of (0,2,0).
INSTANTIATE_TEST_SUITE_P(Parents, ChildOfParent,
                         ::testing::Values(ParentCase{{1, 2, 3}, {}, {1, 1, 1}, {1, 0, 0}, {2, 2, 3}},
                                           ParentCase{{}, {0, 90, 0}, {1, 1, 1}, {1, 0, 0}, {0, 0, -1}},
                                           ParentCase{{}, {}, {2, 3, 4}, {1, 1, 1}, {2, 3, 4}},
                                           ParentCase{{1, 2, 3}, {0, 90, 0}, {2, 2, 2}, {1, 0, 0}, {1, 2, 1}},
                                           // scale applies before the parent's rotation
                                           ParentCase{{}, {0, 0, 90}, {2, 1, 1}, {1, 0, 0}, {0, 2, 0}},
                                           ParentCase{{}, {90, 0, 0}, {1, 1, 1}, {0, 0, 1}, {0, -1, 0}}));

TEST_F(Transforms, ThreeLevelsCompose) {
  Transform* grand = make("grand", {10, 0, 0}, {0, 0, 90});
  Transform* parent = make("parent", {1, 2, 3}, {0, 90, 0}, {2, 2, 2});
  Transform* child = make("child", {1, 0, 0}, {0, 0, 0});
  parent->SetParent(grand, false);
  child->SetParent(parent, false);
  // parent sends (1,0,0) to (1,2,1); grand turns that about Z by 90 and moves it by 10 on X.
  EXPECT_TRUE(VecNear(child->position(), {8, 1, 1}));
  // Rotations compose with the outermost ancestor on the left; swapping the factors gives another
  // rotation.
  EXPECT_TRUE(SameRotation(child->rotation(), Quaternion::Euler(0, 0, 90) * Quaternion::Euler(0, 90, 0)));
  EXPECT_TRUE(VecNear(child->lossyScale(), {2, 2, 2}));
}

TEST_F(Transforms, SetParentKeepsTheWorldPoseOrTheLocalValues) {
  Transform* parent = make("parent", {1, 2, 3}, {0, 90, 0}, {2, 2, 2});
  Transform* kept = make("kept", {5, 0, 0}, {0, 0, 30}, {1, 1, 1});
  Transform* local = make("local", {5, 0, 0}, {0, 0, 30}, {1, 1, 1});

  // Keeping the world pose means undoing the parent: (5,0,0) - (1,2,3) = (4,-2,-3), turned back by
  // 90 about Y is (3,-2,4), and halved is (1.5,-1,2). The local scale becomes 1/2 so that the
  // world scale stays 1.
  kept->SetParent(parent, true);
  EXPECT_TRUE(VecNear(kept->position(), {5, 0, 0}));
  EXPECT_TRUE(SameRotation(kept->rotation(), Quaternion::Euler(0, 0, 30)));
  EXPECT_TRUE(VecNear(kept->lossyScale(), {1, 1, 1}));
  EXPECT_TRUE(VecNear(kept->localPosition(), {1.5f, -1, 2}));
  EXPECT_TRUE(VecNear(kept->localScale(), {0.5f, 0.5f, 0.5f}));

  local->SetParent(parent, false);
  EXPECT_TRUE(VecNear(local->localPosition(), {5, 0, 0}));
  EXPECT_TRUE(SameRotation(local->localRotation(), Quaternion::Euler(0, 0, 30)));
  // The kept local (5,0,0) is doubled to (10,0,0), turned to (0,0,-10) and moved by (1,2,3).
  EXPECT_TRUE(VecNear(local->position(), {1, 2, -7}));
  EXPECT_TRUE(SameRotation(local->rotation(), Quaternion::Euler(0, 90, 0) * Quaternion::Euler(0, 0, 30)));

  // And back out to the root, keeping the world pose.
  kept->SetParent(nullptr, true);
  EXPECT_TRUE(VecNear(kept->localPosition(), {5, 0, 0}));
  EXPECT_TRUE(VecNear(kept->localScale(), {1, 1, 1}));
  // Leaving also takes kept out of the parent's list, so local moves up to index 0.
  EXPECT_EQ(parent->childCount(), 1);
  EXPECT_EQ(parent->GetChild(0), local);
}

TEST_F(Transforms, WorldPositionsSetUnderParentsFollowEveryChangeAboveThem) {
  // Setting a world position goes through the parent's kept inverse: each change above it must
  // be seen.
  Transform* grand = make("grand", {1, 2, 3}, {0, 30, 0}, {2, 2, 2});
  Transform* parent = make("parent", {0, 1, 0}, {10, 0, 0});
  Transform* child = make("child");
  Transform* other = make("other", {-5, 0, 0}, {0, 0, 45});
  parent->SetParent(grand, false);
  child->SetParent(parent, false);
  const Vector3 target{4, -1, 7};
  struct Case {
    std::string what;
    std::function<void()> change;
  };
  // The changes run in order on one tree and build on each other. The first changes nothing, so
  // that an inverse has been worked out before a later change can make it stale. Once the parent
  // hangs under other, it is other's moves that must reach the child.
  const Case cases[] = {
      {"nothing", [] {}},
      {"the grandparent moved",
       [&] {
         grand->setLocalPosition({3, 0, 0});
       }},
      {"the grandparent turned",
       [&] {
         grand->Rotate({0, 0, 60});
       }},
      {"the parent scaled",
       [&] {
         parent->setLocalScale({1, 3, 1});
       }},
      {"the parent put under another", [&] { parent->SetParent(other, false); }},
      {"the new grandparent moved",
       [&] {
         other->setPosition({0, 9, 0});
       }},
      {"the child itself put at the root", [&] { child->SetParent(nullptr); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.change();
    child->setPosition(target);
    EXPECT_TRUE(VecNear(child->position(), target));
    // Goes to local space and back, so the child's own matrix and its inverse must agree after the
    // change as well.
    EXPECT_TRUE(VecNear(child->TransformPoint(child->InverseTransformPoint(target)), target));
  }
}

// An empty component type, there to be added and destroyed in the test below.
struct Marker : Component {};

TEST_F(Transforms, TheTreeVersionMovesUpTheParentsForEveryChangeButAMove) {
  Transform* root = make("root");
  Transform* mid = make("mid");
  Transform* leaf = make("leaf");
  Transform* aside = make("aside");
  Transform* loose = make("loose");
  Transform* other = make("other");
  mid->SetParent(root);
  leaf->SetParent(mid);
  aside->SetParent(root);
  // Stays valid through the cases, since leaf itself is not destroyed, just its component and a
  // child.
  GameObject& go = *leaf->gameObject();
  struct Case {
    std::string what;
    std::function<void()> change;
    bool changesTheTree;
  };
  // Order matters: the Marker must be added before it is destroyed, and leaf needs both children
  // before they can be reordered. Asking for the destruction of loose and carrying it out each
  // count as a change. No world step runs between the two, so loose can still be reached for the
  // second.
  const Case cases[] = {
      {"moved",
       [&] {
         leaf->setPosition({1, 2, 3});
       },
       false},
      {"turned and scaled",
       [&] {
         leaf->setLocalEulerAngles({0, 45, 0}), leaf->setLocalScale({2, 2, 2});
       },
       false},
      {"switched off", [&] { go.SetActive(false); }, false},
      {"renamed", [&] { go.setName("Marble_1"); }, true},
      {"retagged", [&] { go.setTag("SORT_COLOR_1"); }, true},
      {"given a component", [&] { go.AddComponent<Marker>(); }, true},
      {"its component destroyed", [&] { world.DestroyImmediate(go.GetComponent<Marker>()); }, true},
      {"given a child", [&] { loose->SetParent(leaf); }, true},
      {"given a second child", [&] { other->SetParent(leaf); }, true},
      {"its children reordered", [&] { other->SetSiblingIndex(0); }, true},
      {"a child taken away", [&] { other->SetParent(nullptr); }, true},
      {"a child asked to be destroyed", [&] { world.Destroy(loose->gameObject()); }, true},
      {"a child destroyed", [&] { world.DestroyImmediate(loose->gameObject()); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Read afresh before each change. The checks ask whether the number differs, not by how much,
    // so one change may raise it more than once.
    const std::uint64_t r = root->treeVersion(), m = mid->treeVersion(), a = aside->treeVersion();
    c.change();
    EXPECT_EQ(root->treeVersion() != r, c.changesTheTree);
    EXPECT_EQ(mid->treeVersion() != m, c.changesTheTree);
    EXPECT_EQ(aside->treeVersion(), a);  // not above the change
  }
}

TEST_F(Transforms, SetParentRefusesACycle) {
  Transform* a = make("a");
  Transform* b = make("b");
  b->SetParent(a);
  // b already hangs under a, so accepting this would close a loop, and a walk up the parents would
  // not end.
  EXPECT_THROW(a->SetParent(b), std::invalid_argument);
  EXPECT_THROW(a->SetParent(a), std::invalid_argument);
  // A refused call must leave the hierarchy as it was.
  EXPECT_EQ(a->parent(), nullptr);
}

TEST_F(Transforms, AxesFollowTheRotation) {
  Transform* t = make("t", {}, {0, 90, 0});
  EXPECT_TRUE(VecNear(t->right(), {0, 0, -1}));
  EXPECT_TRUE(VecNear(t->up(), {0, 1, 0}));
  EXPECT_TRUE(VecNear(t->forward(), {1, 0, 0}));
  t->setEulerAngles({-90, 0, 0});  // pitch up
  EXPECT_TRUE(VecNear(t->forward(), {0, 1, 0}));
  // Shows that the new angles replace the old yaw. Had the yaw of 90 stayed, forward would be the
  // same but up would be (-1,0,0).
  EXPECT_TRUE(VecNear(t->up(), {0, 0, -1}));
}

class LookAtTarget : public Transforms, public ::testing::WithParamInterface<Vector3> {};

TEST_P(LookAtTarget, ForwardPointsAtTheTargetAndRightStaysLevel) {
  // Turned about all three axes, so LookAt has to take the parent's rotation out when it sets a
  // world direction. The scale is uniform and does not bend directions.
  Transform* parent = make("parent", {0, 1, 0}, {10, 20, 30}, {2, 2, 2});
  Transform* t = make("t");
  t->SetParent(parent, false);
  t->setLocalPosition({1, 0, 0});
  const Vector3 target = GetParam();
  t->LookAt(target);
  EXPECT_TRUE(VecNear(t->forward(), (target - t->position()).normalized()));
  // A level right axis means no roll, and the check on up below rules out the upside-down
  // solution, which has a level right axis too.
  EXPECT_NEAR(t->right().y, 0.0f, 1e-4f);
  EXPECT_GT(t->up().y, 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Targets, LookAtTarget,
                         ::testing::Values(Vector3{0, 0, 10}, Vector3{10, 0, 0}, Vector3{-5, 3, -2}, Vector3{0, -4, 1},
                                           Vector3{3, 8, 3}));

TEST_F(Transforms, LookAtAlongAxesGivesTheExpectedRotation) {
  Transform* t = make("t", {1, 1, 1});
  // Each target differs from the object's position along one axis: +Z needs no turn, +X a yaw of
  // 90 and -Z a yaw of 180. The later calls start from a turned object, so the result must not
  // depend on the rotation before.
  t->LookAt(Vector3{1, 1, 5});
  EXPECT_TRUE(SameRotation(t->rotation(), Quaternion::identity()));
  t->LookAt(Vector3{5, 1, 1});
  EXPECT_TRUE(SameRotation(t->rotation(), Quaternion::Euler(0, 90, 0)));
  t->LookAt(Vector3{1, 1, -5});
  EXPECT_TRUE(SameRotation(t->rotation(), Quaternion::Euler(0, 180, 0)));
}

TEST_F(Transforms, RotateInSelfAndWorldSpaceDiffer) {
  Transform* self = make("self", {}, {0, 90, 0});
  // This local name hides the fixture's world; make still uses the member.
  Transform* world = make("world", {}, {0, 90, 0});
  self->Rotate({90, 0, 0}, Space::Self);
  world->Rotate({90, 0, 0}, Space::World);
  // Turning about its own X axis pitches the object down, whichever way it is yawed.
  EXPECT_TRUE(VecNear(self->forward(), {0, -1, 0}));
  // After the yaw, forward lies along world X, the axis of this turn, and so does not move; up
  // swings to +Z instead.
  EXPECT_TRUE(VecNear(world->forward(), {1, 0, 0}));
  EXPECT_TRUE(VecNear(world->up(), {0, 0, 1}));

  Transform* axisSelf = make("axisSelf", {}, {0, 90, 0});
  Transform* axisWorld = make("axisWorld", {}, {0, 90, 0});
  axisSelf->Rotate(Vector3::right(), 90, Space::Self);
  axisWorld->Rotate(Vector3::right(), 90, Space::World);
  // The axis and angle overload must agree with the Euler one in both spaces.
  EXPECT_TRUE(SameRotation(axisSelf->rotation(), self->rotation()));
  EXPECT_TRUE(SameRotation(axisWorld->rotation(), world->rotation()));
}

TEST_F(Transforms, RotateInSelfSpaceUsesTheObjectsOwnAxesUnderARotatedParent) {
  Transform* parent = make("parent", {}, {0, 0, 90});
  Transform* t = make("t");
  t->SetParent(parent, false);
  t->Rotate({0, 90, 0}, Space::Self);  // about its own up, which is world -X
  // Up is the axis of the turn and stays put, while forward moves to where the object's right axis
  // was, which the parent has turned to world +Y.
  EXPECT_TRUE(VecNear(t->up(), {-1, 0, 0}));
  EXPECT_TRUE(VecNear(t->forward(), {0, 1, 0}));
  t->Rotate({0, 90, 0}, Space::World);  // about world up now
  // Forward now points along world up, so this turn leaves it alone and carries up from -X to +Z.
  EXPECT_TRUE(VecNear(t->forward(), {0, 1, 0}));
  EXPECT_TRUE(VecNear(t->up(), {0, 0, 1}));
}

TEST_F(Transforms, RotateAroundMovesAndTurns) {
  Transform* t = make("t", {2, 0, 0});
  t->RotateAround({1, 0, 0}, Vector3::up(), 90);
  // The offset from the pivot is (1,0,0); yaw 90 turns it to (0,0,-1), and adding the pivot gives
  // (1,0,-1).
  EXPECT_TRUE(VecNear(t->position(), {1, 0, -1}));
  EXPECT_TRUE(VecNear(t->forward(), {1, 0, 0}));
  for (int i = 0; i < 3; ++i) t->RotateAround({1, 0, 0}, Vector3::up(), 90);
  EXPECT_TRUE(VecNear(t->position(), {2, 0, 0}));
  // Four quarter turns come back to the start. The wider tolerance takes in the rounding that
  // builds up over the calls.
  EXPECT_TRUE(SameRotation(t->rotation(), Quaternion::identity(), 0.05f));
}

TEST_F(Transforms, TranslateInSelfAndWorldSpace) {
  Transform* t = make("t", {1, 0, 0}, {0, 90, 0});
  t->Translate({0, 0, 2}, Space::Self);
  // With a yaw of 90 the object's own +Z is world +X, so two units forward go from x = 1 to 3; the
  // world-space move below ignores the yaw.
  EXPECT_TRUE(VecNear(t->position(), {3, 0, 0}));
  t->Translate({0, 0, 2}, Space::World);
  EXPECT_TRUE(VecNear(t->position(), {3, 0, 2}));
}

TEST_F(Transforms, FindAndSiblingOrder) {
  Transform* root = make("root");
  Transform* a = make("a");
  Transform* b = make("b");
  Transform* leaf = make("leaf");
  a->SetParent(root);
  b->SetParent(root);
  leaf->SetParent(b);
  EXPECT_EQ(root->Find("b/leaf"), leaf);
  // The whole path has to match: leaf exists, but under b and not under a.
  EXPECT_EQ(root->Find("a/leaf"), nullptr);
  // Holds across two levels, not just for a direct parent.
  EXPECT_TRUE(leaf->IsChildOf(root));
  EXPECT_EQ(leaf->root(), root);
  b->SetSiblingIndex(0);
  EXPECT_EQ(root->GetChild(0), b);
  // Moving b to the front pushes a back by one.
  EXPECT_EQ(a->GetSiblingIndex(), 1);
}

}  // namespace
}  // namespace tw::test
