/*
 * Each frame advances the cycle clock, moves the object forward when its parameters allow, then
 * poses it from the saved rest pose and the clock.
 */
#include "engine/anim/Animator.hpp"

#include <cmath>

#include "engine/core/Time.hpp"
#include "engine/core/Transform.hpp"
#include "engine/math/Mathf.hpp"

namespace tw {

float Animator::playbackSpeed() const {
  const float m = (!speedParameter.empty() && HasFloat(speedParameter)) ? GetFloat(speedParameter) : 1.0f;
  return speed * m;
}

void Animator::Update() {
  // A zero or negative cycle length skips the whole update, forward motion included, and keeps the
  // division below defined.
  if (cycleSeconds <= 0.0f) return;
  normalizedTime_ += Time::deltaTime() * playbackSpeed() / cycleSeconds;
  if (!moveParameter.empty() && GetBool(moveParameter) && (holdParameter.empty() || !GetBool(holdParameter)))
    transform()->Translate(Vector3::forward() * (moveSpeed * playbackSpeed() * Time::deltaTime()));
  if (bobHeight == 0.0f && swingDegrees == 0.0f) return;  // parameters only: nothing to pose
  Transform* t = transform();
  if (!posed_) {
    posed_ = true;
    restPosition_ = t->localPosition();
    restRotation_ = t->localRotation();
  }
  const float phase = 2.0f * Mathf::PI * normalizedTime_;
  // The absolute sine peaks at 0.25 and again at 0.75 of a cycle, while the signed one rocks once
  // each way.
  t->setLocalPosition(restPosition_ + Vector3{0.0f, bobHeight * std::fabs(std::sin(phase)), 0.0f});
  t->setLocalRotation(restRotation_ * Quaternion::AngleAxis(swingDegrees * std::sin(phase), swingAxis));
}

}  // namespace tw
