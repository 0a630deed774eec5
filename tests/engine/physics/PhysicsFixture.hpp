/*
 * Gives physics tests a world with a physics module, builders for common bodies and a record of
 * the messages those bodies get. A test builds objects, attaches logs, advances the world by fixed
 * steps and then reads the shared trace. The logs write into the fixture's trace through a
 * pointer, so clearing that trace starts a new record for all of them.
 */
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/World.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/PhysicsReceiver.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/physics/SphereCollider.hpp"

namespace tw::test {

using Trace = std::vector<std::string>;

// Writes every physics message it gets as "label.Message(other object)" into a shared trace.
class ContactLog : public Component, public PhysicsReceiver {
 public:
  // Keeps only a pointer to the trace, which must therefore outlive the messages sent to this
  // component.
  ContactLog(std::string label, Trace& trace) : label_(std::move(label)), trace_(&trace) {}

  // The two hooks are optional and are skipped while empty.
  std::function<void(const Collision&)> onCollisionEnter;
  std::function<void(Collider&)> onTriggerEnter;
  // A copy of the latest collision enter. Stays and exits leave it alone, so it keeps the values
  // of the impact.
  Collision lastCollision;

  void OnCollisionEnter(const Collision& c) override {
    // The line and the copy come before the hook, so both are there even when the hook throws or
    // changes the scene.
    note("CollisionEnter", c.gameObject->name());
    lastCollision = c;
    if (onCollisionEnter) onCollisionEnter(c);
  }
  void OnCollisionStay(const Collision& c) override { note("CollisionStay", c.gameObject->name()); }
  void OnCollisionExit(const Collision& c) override { note("CollisionExit", c.gameObject->name()); }
  void OnTriggerEnter(Collider& other) override {
    note("TriggerEnter", other.gameObject()->name());
    if (onTriggerEnter) onTriggerEnter(other);
  }
  void OnTriggerStay(Collider& other) override { note("TriggerStay", other.gameObject()->name()); }
  void OnTriggerExit(Collider& other) override { note("TriggerExit", other.gameObject()->name()); }

 private:
  void note(const char* what, const std::string& other) { trace_->push_back(label_ + "." + what + "(" + other + ")"); }
  std::string label_;
  Trace* trace_;
};

// A world with physics, a trace, and builders for the usual bodies.
class PhysicsTest : public ::testing::Test {
 protected:
  static constexpr float kStep = 0.02f;  // one frame of this length runs exactly one fixed step

  // The module comes from world, which must be declared before physics so that it is constructed
  // first.
  PhysicsTest() : physics(world.addModule<PhysicsWorld>()) {}

  // Adds no Rigidbody, so the box is static until a test gives it one.
  GameObject* box(const std::string& name, const Vector3& pos, const Vector3& size, bool trigger = false) {
    GameObject* go = world.CreateGameObject(name);
    go->transform()->setPosition(pos);
    auto* c = go->AddComponent<BoxCollider>();
    c->size = size;
    c->isTrigger = trigger;
    return go;
  }
  // The centre at -0.5 and the height of 1 put the top face at y = 0, so a ball of radius 0.5
  // rests with its centre at 0.5.
  GameObject* ground() { return box("ground", {0, -0.5f, 0}, {40, 1, 40}); }
  GameObject* ball(const std::string& name, const Vector3& pos, float radius = 0.5f, float mass = 1.0f) {
    GameObject* go = world.CreateGameObject(name);
    go->transform()->setPosition(pos);
    go->AddComponent<SphereCollider>()->radius = radius;
    go->AddComponent<Rigidbody>()->mass = mass;
    return go;
  }
  // An empty label means the object's name. Give one to tell two logs on one object apart.
  ContactLog* log(GameObject* go, const std::string& label = {}) {
    return go->AddComponent<ContactLog>(label.empty() ? go->name() : label, trace);
  }
  void steps(int n) {
    for (int i = 0; i < n; ++i) world.step(kStep);
  }
  // Steps until `done` holds, at most `limit` steps; returns the steps taken.
  int stepUntil(const std::function<bool()>& done, int limit = 500) {
    // The condition is tested after a step, not before the first, so success returns at least 1
    // and -1 means the limit ran out.
    for (int i = 1; i <= limit; ++i) {
      world.step(kStep);
      if (done()) return i;
    }
    return -1;
  }
  // Counts whole lines that are equal to the argument, not lines that contain it.
  [[nodiscard]] int count(const std::string& line) const {
    return static_cast<int>(std::count(trace.begin(), trace.end(), line));
  }
  // The trace without the lines that contain `what`.
  [[nodiscard]] Trace without(const std::string& what) const {
    Trace out;
    for (const auto& l : trace)
      if (l.find(what) == std::string::npos) out.push_back(l);
    return out;
  }

  World world;
  PhysicsWorld& physics;
  Trace trace;
};

}  // namespace tw::test
