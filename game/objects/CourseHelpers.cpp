// The gate rider, the collapse cycle and the course hint.
#include <algorithm>
#include <cmath>

#include "engine/core/Time.hpp"
#include "engine/core/World.hpp"
#include "engine/input/Input.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/Physics.hpp"
#include "engine/ui/RectTransform.hpp"
#include "game/level/Player.hpp"
#include "game/objects/CollapseCycle.hpp"
#include "game/objects/CourseHint.hpp"
#include "game/objects/GateRider.hpp"

namespace tw {

void GateRider::Start() {
  if (Player* hub = world().FindObjectOfType<Player>()) gate = hub->m_SlidingControlTransform.get();
  startZ_ = transform()->position().z;
}

void GateRider::Update() {
  if (!gate || !Player::m_IS_GAME_PLAYING) return;
  Vector3 p = transform()->position();
  p.x = gate->position().x + offsetX;
  p.z = std::min(stopZ, p.z + walkSpeed * Time::deltaTime());
  transform()->setPosition(p);
  if (bumped()) transform()->setPosition({p.x, p.y, startZ_});
}

bool GateRider::bumped() const {
  const Vector3 at = transform()->position() + Vector3{0.0f, bumpHeight, 0.0f};
  return !Physics::OverlapSphere(at, bumpRadius, LayerMask::All(), QueryTriggerInteraction::Ignore, transform())
              .empty();
}

void CollapseCycle::Update() {
  if (!Player::m_IS_GAME_PLAYING) return;
  Collider* c = GetComponent<Collider>();
  if (!c) return;
  elapsed += Time::deltaTime();
  const float period = offSeconds + onSeconds;
  if (elapsed >= period) elapsed -= period;
  const bool on = elapsed < onSeconds;
  if (c->enabled() != on) c->setEnabled(on);
}

namespace {

GameObject* currentCourse(Player& hub) {
  GameObject* holder = hub.m_ALL_OBJECT_SET.get();
  if (!holder) return nullptr;
  for (Transform* c : holder->transform()->children())
    if (!c->gameObject()->destroyRequested()) return c->gameObject();
  return nullptr;
}

void setScale(GameObject& go, float s) { go.transform()->setLocalScale({s, s, 1.0f}); }

// A disk's centre this far down has left the floor: resting on it, the centre is half the
// disk's thickness above it.
constexpr float kBelowTheFloor = -0.3f;

}  // namespace

void CourseHint::Start() {
  hub_ = GetComponent<Player>();
  if (Text* hint = m_Hint.get()) {
    text_ = hint->text;
    if (auto* rt = dynamic_cast<RectTransform*>(hint->transform())) hintX_ = rt->anchoredPosition().x;
  }
}

void CourseHint::restart(GameObject* course) {
  course_ = course;
  idle_ = unsolvableFor_ = 0.0f;
  calm();
  if (Text* hint = m_Hint.get()) hint->text = text_;
}

void CourseHint::calm() {
  stuck_ = unsolvable_ = false;
  if (GameObject* retry = m_RetryButton.get()) setScale(*retry, 1.0f);
}

void CourseHint::show(bool unsolvable) {
  stuck_ = true;
  unsolvable_ = unsolvable;
  if (Text* hint = m_Hint.get()) {
    hint->text = unsolvable ? kRetryText : text_;
    hint->gameObject()->SetActive(true);
  }
}

bool CourseHint::winnable() {
  const Transform* gate = hub_->m_SlidingControlTransform.get();
  if (gate) {
    plan_.readFrom(objects_, gate->position().z);
    if (!plan_.solvable()) return false;
  }
  // A coin disk fallen below the floor (into a trough) is out of the gate's reach for good.
  for (const CourseObjects::Entry& e : objects_.entries())
    if ((e.kinds & CourseObjects::kDisk) && e.object->activeInHierarchy() &&
        e.object->transform()->position().y < kBelowTheFloor)
      return false;
  return true;
}

void CourseHint::Update() {
  if (!hub_ || !Player::m_IS_GAME_PLAYING) return;
  const float dt = Time::deltaTime();
  clock_ += dt;
  GameObject* course = currentCourse(*hub_);
  if (course != course_) restart(course);
  if (!course) return;

  Text* hint = m_Hint.get();
  if (hint && hint->gameObject()->activeSelf())
    if (auto* rt = dynamic_cast<RectTransform*>(hint->transform())) {
      // The hint's drag: on level 1 and whenever the hint is back because nothing happens.
      const bool gesture = Player::m_LEVEL_INDEX == 1 || (stuck_ && !unsolvable_);
      const float x = gesture ? hintX_ + 50.0f * std::sin(clock_ * 3.9f) : hintX_;
      rt->setAnchoredPosition({x, rt->anchoredPosition().y});
    }

  // A marble shut in for good, or a coin disk in a trough, for a second: not a marble that only
  // grazes a lane edge.
  objects_.update(course);
  unsolvableFor_ = winnable() ? 0.0f : unsolvableFor_ + dt;
  // A press answers the idle hint; the advice stays for as long as there is no way left.
  const bool pressed = Input::GetMouseButtonDown(0);
  if (pressed) idle_ = 0.0f;
  if (stuck_ && ((pressed && !unsolvable_) || (unsolvable_ && unsolvableFor_ == 0.0f))) {
    if (hint && Player::m_LEVEL_INDEX != 1) hint->gameObject()->SetActive(false);
    if (hint) hint->text = text_;
    calm();
  }
  idle_ += dt;

  if (unsolvableFor_ > 1.0f && !unsolvable_)
    show(true);
  else if (idle_ > m_StuckSeconds && !stuck_)
    show(false);

  if (stuck_)
    if (GameObject* retry = m_RetryButton.get()) setScale(*retry, 1.0f + 0.12f * std::sin(clock_ * 9.0f));
}

}  // namespace tw
