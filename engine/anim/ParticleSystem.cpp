/*
 * Play adds a burst to the pieces already in flight, and Update moves, ages and removes them.
 * Update does not look at the playing flag, so pieces already thrown finish their fall after Stop.
 */
#include "engine/anim/ParticleSystem.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/Random.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/Transform.hpp"
#include "engine/math/Mathf.hpp"

namespace tw {

void ParticleSystem::Play() {
  playing_ = true;
  ++playCount_;
  const Vector3 origin = transform()->position();
  for (int i = 0; i < burstCount; ++i) {
    // A direction on the upper half sphere, so a burst fountains up before it falls.
    const float yaw = Random::Range(0.0f, 2.0f * Mathf::PI);
    const float up = Random::Range(0.2f, 1.0f);
    // Gives dir length 1, so the launch speed is startSpeed whatever the angle: up 0.6 gives side
    // 0.8.
    const float side = std::sqrt(1.0f - up * up);
    const Vector3 dir{side * std::cos(yaw), up, side * std::sin(yaw)};
    particles_.push_back({origin, dir * startSpeed, 0.0f});
  }
}

void ParticleSystem::Update() {
  if (particles_.empty()) return;
  const float dt = Time::deltaTime();
  const Vector3 g{0.0f, -9.81f * gravityModifier, 0.0f};
  for (Particle& p : particles_) {
    // Velocity changes first, so this frame's move already uses the new speed.
    p.velocity = p.velocity + g * dt;
    p.position = p.position + p.velocity * dt;
    p.age += dt;
  }
  const float life = startLifetime;
  particles_.erase(
      std::remove_if(particles_.begin(), particles_.end(), [life](const Particle& p) { return p.age >= life; }),
      particles_.end());
}

}  // namespace tw
