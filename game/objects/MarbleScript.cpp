/*
 * Moves the marbles along their course and keeps the live count of marbles standing in zones of
 * their own colour. The straight runner sets its position directly and flips direction on contact,
 * while the turning runner is pushed by forces through a four-entry heading table. Both inherit
 * the zone counting, which adds to totals held in Player. The turning runners also share
 * Player::m_IsCollide, so one runner's hit stops the others until a delayed call clears it.
 */
#include "game/objects/MarbleScript.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Time.hpp"
#include "engine/render/Renderer.hpp"
#include "game/level/Player.hpp"

namespace tw {

int marbleColour(const std::string& name) {
  // Searching backwards from position 0 can only match at the start, so this is a prefix test and
  // a name with a suffix after the digit still counts.
  if (name.rfind("Marble_1", 0) == 0) return 1;
  if (name.rfind("Marble_2", 0) == 0) return 2;
  return 0;
}

int zoneColour(const GameObject& zone) {
  if (zone.CompareTag("SORT_COLOR_1")) return 1;
  if (zone.CompareTag("SORT_COLOR_2")) return 2;
  return 0;
}

// Enter passes +1 and exit -1 through the same colour test, so a marble adds and removes itself
// under one rule. Zones of another colour change nothing either way.
void countMarbleInZone(const GameObject& marble, const GameObject& zone, int delta) {
  const int colour = zoneColour(zone);
  if (colour == 0 || marbleColour(marble.name()) != colour) return;
  (colour == 1 ? Player::LIVE_MARBLE_1_COUNT : Player::LIVE_MARBLE_2_COUNT) += delta;
}

void MarbleZoneCounter::OnTriggerEnter(Collider& other) { countMarbleInZone(*gameObject(), *other.gameObject(), +1); }
void MarbleZoneCounter::OnTriggerExit(Collider& other) { countMarbleInZone(*gameObject(), *other.gameObject(), -1); }

namespace {
// The ball look: the figure child hidden and the marble's own renderer on.
void showAsBall(Component& c) {
  c.transform()->GetChild(0)->gameObject()->SetActive(false);
  MeshRenderer* r = c.GetComponent<MeshRenderer>();
  if (!r) throwMissingReference(typeid(MeshRenderer), false);
  r->setEnabled(true);
}
}  // namespace

// ---- straight runner

void MarbleScript::Start() {
  rb = GetComponent<Rigidbody>();
  showAsBall(*this);
  // Tips the marble so that its local Y axis lies along X. The spin about local Y in FixedUpdate
  // then looks like rolling along Z, provided the parent is not turned.
  transform()->setLocalRotation(Quaternion::Euler(0.0f, 0.0f, 90.0f));
  m_DynamicSpeed = moveSpeed;
}

void MarbleScript::FixedUpdate() {
  const float dt = Time::deltaTime();
  // With a step of 0.02 s the marble moves 2.5 * 0.02 = 0.05 units and turns 3 degrees.
  const float dz = (moveForward ? 1.0f : -1.0f) * dt * m_DynamicSpeed;
  transform()->setPosition(transform()->position() + Vector3{0.0f, 0.0f, dz});
  const float spin = moveForward ? -150.0f * dt : 150.0f * dt;
  // The stored angle starts as NaN, which equals nothing, so the first step always builds the
  // turn. A reversal changes the sign and builds it again.
  if (!(spin == spinDegrees_)) {  // the step's turn is the same step after step: made once
    spinDegrees_ = spin;
    spinTurn_ = Quaternion::Euler(0.0f, spin, 0.0f);
  }
  rb->MoveRotation(rb->rotation() * spinTurn_);
}

void MarbleScript::OnCollisionEnter(const Collision&) {
  const bool wasForward = moveForward;
  moveForward = !moveForward;
  // Backs off 0.1 units against the old direction, to part the marble from what it hit before it
  // travels the other way.
  transform()->setPosition(transform()->position() + Vector3{0.0f, 0.0f, wasForward ? -0.1f : 0.1f});
}

// ---- turning runner

namespace {
struct Heading {
  Vector3 push;
  RigidbodyConstraints frozen;
};
// Indexed by m_Direction: forward, left, back, right. Each entry freezes the two position axes
// that its push does not use, so the marble keeps to one line.
const Heading kHeadings[4] = {
    {{0, 0, 5}, RigidbodyConstraints::FreezePositionX | RigidbodyConstraints::FreezePositionY},
    {{-5, 0, 0}, RigidbodyConstraints::FreezePositionY | RigidbodyConstraints::FreezePositionZ},
    {{0, 0, -5}, RigidbodyConstraints::FreezePositionX | RigidbodyConstraints::FreezePositionY},
    {{5, 0, 0}, RigidbodyConstraints::FreezePositionY | RigidbodyConstraints::FreezePositionZ},
};
}  // namespace

MarbleScript_Hard::MarbleScript_Hard() {
  // Invoke finds these methods by name, so the strings here must match those used in
  // OnCollisionEnter.
  invokable("setOn", [this] { setOn(); });
  invokable("applyTurn", [this] { applyTurn(); });
}

void MarbleScript_Hard::Start() {
  rb = GetComponent<Rigidbody>();
  // Odd levels show the ball and even levels the figure. Comparing with 0 also handles negative
  // odd levels, where the remainder is -1.
  if (Player::m_LEVEL_INDEX % 2 != 0) {
    showAsBall(*this);
  } else {
    transform()->GetChild(0)->gameObject()->SetActive(true);
  }
  m_Direction = 0;
}

void MarbleScript_Hard::FixedUpdate() {
  // The flag may have been set by another runner's hit, so every runner clears its own velocity
  // here and skips its push while it is up.
  if (Player::m_IsCollide) {
    rb->setVelocity(Vector3::zero());
    return;
  }
  if (m_Direction < 0 || m_Direction > 3) return;
  const Heading& h = kHeadings[m_Direction];
  rb->constraints = RigidbodyConstraints::None;
  rb->constraints = h.frozen;
  rb->AddForce(h.push, ForceMode::Force);
}

// A hit while heading forward (0) turns the marble left (1), and half a second later applyTurn
// makes it go back (2). The next hit gives right (3), then forward again (0). Only the sideways
// headings book the second turn.
void MarbleScript_Hard::OnCollisionEnter(const Collision&) {
  Player::m_IsCollide = true;
  rb->setVelocity(Vector3::zero());
  m_Direction = (m_Direction + 1) % 4;
  Invoke("setOn", 0.05f);
  if (m_Direction == 1 || m_Direction == 3) Invoke("applyTurn", 0.5f);
  Debug::Log("m_Direction " + std::to_string(m_Direction));
}

void MarbleScript_Hard::setOn() { Player::m_IsCollide = false; }

void MarbleScript_Hard::applyTurn() { m_Direction = (m_Direction + 1) % 4; }

}  // namespace tw
