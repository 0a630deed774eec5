// Where a named object shows on the screen: a UI object's rectangle, a world object's projection.
#include <gtest/gtest.h>

#include "app/ScreenRect.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Renderer.hpp"
#include "tests/engine/ui/UiScene.hpp"

namespace tw {
namespace {

struct ScreenRectTest : ::testing::Test {
  test::UiScene ui{1000, 1000};

  ScreenRectTest() {
    ui.world.addModule<PhysicsWorld>();
    GameObject* cam = ui.world.CreateGameObject("Main Camera");
    cam->setTag("MainCamera");
    cam->AddComponent<Camera>();  // 60 degrees high, looking along +z
    cam->transform()->setPosition({0, 0, -10});
  }
  GameObject* object(const char* name, Vector3 at) {
    GameObject* go = ui.world.CreateGameObject(name);
    go->transform()->setPosition(at);
    return go;
  }
};

TEST_F(ScreenRectTest, AUiObjectIsItsRectangleAndAPathTellsTwoOfOneNameApart) {
  RectTransform* strip = ui.widget("Strip", {0, -300}, {800, 200});
  ui.widget("7", {-100, 0}, {100, 150}, ui.widget("Frame", {0, 0}, {800, 200}, strip));
  ui.widget("7", {0, 200}, {600, 400});
  ui.step();
  const Rect thumb(350, 125, 100, 150);
  EXPECT_EQ(screenRectOf(ui.world, "7"), thumb);  // the first in the scene's order
  EXPECT_EQ(screenRectOf(ui.world, "Strip/Frame/7"), thumb);
  EXPECT_EQ(screenRectOf(ui.world, "Canvas/7"), Rect(200, 500, 600, 400));
  EXPECT_FALSE(screenRectOf(ui.world, "Strip/7"));
  strip->gameObject()->SetActive(false);
  EXPECT_FALSE(screenRectOf(ui.world, "Frame/7"));
  EXPECT_EQ(screenRectOf(ui.world, "7"), Rect(200, 500, 600, 400));
}

TEST_F(ScreenRectTest, AWorldObjectIsTheBoxAroundItsProjection) {
  object("Box", {0, 0, 0})->AddComponent<BoxCollider>();  // a unit cube in the middle of the screen
  object("Mesh", {2, 0, 0})->AddComponent<MeshRenderer>();
  object("Point", {0, -2, 0});
  object("Behind", {0, 0, -20})->AddComponent<BoxCollider>();
  ui.step();
  // The near face, 9.5 in front of the camera: 0.5 / (9.5 tan 30 deg) of the half screen.
  const float half = 0.5f / (9.5f * 0.57735f) * 500.0f;
  const auto box = screenRectOf(ui.world, "Box");
  ASSERT_TRUE(box);
  EXPECT_NEAR(box->center().x, 500, 0.01);
  EXPECT_NEAR(box->center().y, 500, 0.01);
  EXPECT_NEAR(box->width, 2 * half, 0.05);
  EXPECT_NEAR(box->height, 2 * half, 0.05);
  const auto mesh = screenRectOf(ui.world, "Mesh");
  ASSERT_TRUE(mesh);
  EXPECT_NEAR(mesh->center().x, 500 + 2 / (10 * 0.57735f) * 500, 6);  // right of the middle
  EXPECT_GT(mesh->width, 80);
  const auto point = screenRectOf(ui.world, "Point");
  ASSERT_TRUE(point);
  EXPECT_EQ(point->width, 0);
  EXPECT_NEAR(point->y, 500 - 2 / (10 * 0.57735f) * 500, 0.05);
  EXPECT_FALSE(screenRectOf(ui.world, "Behind"));
  EXPECT_FALSE(screenRectOf(ui.world, "Nothing"));
}

}  // namespace
}  // namespace tw
