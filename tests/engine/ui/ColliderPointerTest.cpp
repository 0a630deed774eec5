// Pointer presses and drags reach the collider under the pointer, seen from the main camera.
#include <gtest/gtest.h>

#include "engine/input/Input.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/render/Camera.hpp"
#include "engine/ui/ColliderPointerEvents.hpp"

namespace tw {
namespace {

struct Clicks : Component, PointerReceiver {
  int down = 0, drag = 0, up = 0;
  void OnMouseDown() override { ++down; }
  void OnMouseDrag() override { ++drag; }
  void OnMouseUp() override { ++up; }
};

struct ColliderPointer : ::testing::Test {
  World world;
  InputModule& input = world.addModule<InputModule>();
  Clicks* box = nullptr;

  ColliderPointer() {
    world.addModule<PhysicsWorld>();
    world.addModule<ColliderPointerEvents>();
    world.screen().width = 1000;
    world.screen().height = 1000;
    GameObject* cam = world.CreateGameObject("Main Camera");
    cam->setTag("MainCamera");
    cam->AddComponent<Camera>();
    cam->transform()->setPosition({0, 0, -10});
    GameObject* b = world.CreateGameObject("Box");
    b->AddComponent<BoxCollider>();  // a unit cube at the origin: the middle of the screen
    box = b->AddComponent<Clicks>();
    world.step(1.0f / 60);
  }
  void frame() { world.step(1.0f / 60); }
};

TEST_F(ColliderPointer, APressOverTheColliderReachesItThenDragsUntilRelease) {
  input.pointerDown({500, 500});
  frame();
  EXPECT_EQ(box->down, 1);
  input.pointerMove({900, 900});  // dragging off the collider still drags what was pressed
  frame();
  frame();
  EXPECT_EQ(box->drag, 2);
  input.pointerUp({900, 900});
  frame();
  EXPECT_EQ(box->up, 1);
  frame();
  EXPECT_EQ(box->drag, 2);
}

TEST_F(ColliderPointer, APressBesideTheColliderReachesNothing) {
  input.pointerDown({900, 500});
  frame();
  input.pointerMove({500, 500});
  frame();
  input.pointerUp({500, 500});
  frame();
  EXPECT_EQ(box->down, 0);
  EXPECT_EQ(box->drag, 0);
  EXPECT_EQ(box->up, 0);
}

}  // namespace
}  // namespace tw
