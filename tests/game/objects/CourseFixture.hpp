/*
 * Gives the course tests a small running world and the means to fill and step it. The constructor
 * readies components and modules, SetUp resets the game's statics, and a test then places objects
 * through the helpers and advances time with the frame calls. TearDown turns each captured error
 * into a test failure unless the test has set errorsExpected.
 */
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Transform.hpp"
#include "engine/core/World.hpp"
#include "engine/input/Input.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/physics/SphereCollider.hpp"
#include "game/AllComponents.hpp"
#include "game/GameStatics.hpp"
#include "game/kits/FloatingText.hpp"
#include "game/level/Player.hpp"
#include "tests/engine/math/Near.hpp"
#include "tests/game/FloatingTextSpy.hpp"

namespace tw::test {

// The children of an object that are not on their way out.
inline std::vector<GameObject*> children(const GameObject* go) {
  // Destruction takes effect later than the request, so counting without this filter would include
  // objects already condemned this frame.
  std::vector<GameObject*> out;
  for (Transform* c : go->transform()->children())
    if (!c->gameObject()->destroyRequested()) out.push_back(c->gameObject());
  return out;
}

// A world with physics and input, fresh statics, and helpers to place the few objects a course
// component touches. Frames are 0.02 s, so each runs exactly one physics step.
class CourseFixture : public ::testing::Test {
 protected:
  static constexpr float kFrame = 0.02f;

  // This setup sits in the constructor because derived fixtures call object() in their member
  // initialisers, which run before SetUp.
  CourseFixture() {
    registerAllComponents();
    world.addModule<InputModule>();
    world.addModule<PhysicsWorld>();
  }

  void SetUp() override { resetGameStatics(); }
  void TearDown() override {
    if (errorsExpected) return;
    for (const std::string& e : log.texts(LogLevel::Error)) ADD_FAILURE() << "logged error: " << e;
  }

  GameObject* object(const std::string& name, const Vector3& pos = {}, const std::string& tag = "Untagged",
                     GameObject* parent = nullptr) {
    GameObject* go = world.CreateGameObject(name);
    go->setTag(tag);
    if (parent) go->transform()->SetParent(parent->transform(), false);
    // Set after parenting, so pos counts from the parent's origin: {0, 1, 0} is one unit above the
    // parent.
    go->transform()->setLocalPosition(pos);
    return go;
  }
  GameObject* templ(const std::string& name, const std::string& tag = "Untagged") {
    GameObject* t = world.CreateTemplate(name);
    t->setTag(tag);
    return t;
  }
  GameObject* block(const std::string& name, const Vector3& pos, const Vector3& size,
                    const std::string& tag = "Untagged", bool trigger = false) {
    GameObject* go = object(name, pos, tag);
    auto* c = go->AddComponent<BoxCollider>();
    c->size = size;
    c->isTrigger = trigger;
    return go;
  }
  GameObject* ball(const std::string& name, const Vector3& pos, const std::string& tag = "Untagged",
                   float radius = 0.25f) {
    GameObject* go = object(name, pos, tag);
    go->AddComponent<Rigidbody>();
    go->AddComponent<SphereCollider>()->radius = radius;
    return go;
  }
  FloatingTextSpy* floatingText() {
    auto* ft = object("FloatingText")->AddComponent<FloatingTextSpy>();
    FloatingText::instance = ft;
    return ft;
  }

  void frame() { world.step(kFrame); }
  void frames(int n) {
    for (int i = 0; i < n; ++i) frame();
  }
  // Steps first and asks afterwards, so the state before the first frame is not tested. The
  // default limit is 600 * 0.02 = 12 s.
  bool frameUntil(const std::function<bool()>& done, int limit = 600) {
    for (int i = 0; i < limit; ++i) {
      frame();
      if (done()) return true;
    }
    return false;
  }

  // Declared before world, so it is built first and destroyed last.
  LogCapture log;
  bool errorsExpected = false;
  World world;
};

}  // namespace tw::test
