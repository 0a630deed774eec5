#pragma once

#include <limits>
#include <string>

#include "engine/core/Component.hpp"
#include "engine/math/Quaternion.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/PhysicsReceiver.hpp"
#include "engine/physics/Rigidbody.hpp"

namespace tw {

// The sorting colour 1 or 2 of a marble by its name ("Marble_1...", "Marble_2..."); 0 for any
// other object.
int marbleColour(const std::string& name);
// The colour 1 or 2 of a sorting zone by its tag ("SORT_COLOR_1", "SORT_COLOR_2"); 0 otherwise.
int zoneColour(const GameObject& zone);

// Counts a marble into and out of the sorting zones of its colour: a marble named "Marble_1..."
// in a zone tagged "SORT_COLOR_1", and the same for colour 2.
void countMarbleInZone(const GameObject& marble, const GameObject& zone, int delta);

// What both runners share: the marble counts itself into and out of zones of its colour.
class MarbleZoneCounter : public Component, public PhysicsReceiver {
 public:
  void OnTriggerEnter(Collider& other) override;
  void OnTriggerExit(Collider& other) override;
};

// The straight runner: slides back and forth along world Z at a fixed speed, spinning as it goes,
// and reverses on every contact that begins.
class MarbleScript : public MarbleZoneCounter {
 public:
  Ref<Rigidbody> rb;

  void Start() override;
  void FixedUpdate() override;
  void OnCollisionEnter(const Collision& c) override;

 private:
  float moveSpeed = 2.5f;
  float m_DynamicSpeed = 0.0f;
  bool moveForward = true;
  float spinDegrees_ = std::numeric_limits<float>::quiet_NaN();  // the turn spinTurn_ holds
  Quaternion spinTurn_;
};

// The turning runner: pushed by a force through forward, left, back and right, advancing one
// direction on every hit and once more half a second after a sidestep. A hit halts every turning
// runner for 0.05 s through the shared flag.
class MarbleScript_Hard : public MarbleZoneCounter {
 public:
  Ref<Rigidbody> rb;

  MarbleScript_Hard();
  void Start() override;
  void FixedUpdate() override;
  void OnCollisionEnter(const Collision& c) override;

 private:
  void setOn();
  void applyTurn();
  int m_Direction = 0;
};

}  // namespace tw
