#pragma once

#include <vector>

#include "engine/core/Component.hpp"
#include "engine/math/Color.hpp"
#include "engine/math/Vector3.hpp"

namespace tw {

// A particle effect: Play marks it playing until Stop and throws out a burst of `burstCount`
// pieces from the object's position, in random directions (upward half) at `startSpeed`; each
// piece falls under `gravityModifier` times standard gravity and vanishes after `startLifetime`
// seconds of scaled time. The drawing module shows live pieces as small cubes of `startColor`.
class ParticleSystem : public Component {
 public:
  struct Particle {
    Vector3 position;
    Vector3 velocity;
    float age = 0.0f;
  };

  bool playOnAwake = false;
  int burstCount = 0;
  float startSpeed = 4.0f;
  float startLifetime = 1.2f;
  float startSize = 0.15f;
  float gravityModifier = 1.0f;
  Color startColor = Color::white();

  void Play();
  void Stop() { playing_ = false; }
  [[nodiscard]] bool isPlaying() const { return playing_; }
  [[nodiscard]] int playCount() const { return playCount_; }
  [[nodiscard]] int particleCount() const { return static_cast<int>(particles_.size()); }
  [[nodiscard]] const std::vector<Particle>& particles() const noexcept { return particles_; }

  void Awake() override {
    if (playOnAwake) Play();
  }
  void Update() override;

 private:
  bool playing_ = false;
  int playCount_ = 0;
  std::vector<Particle> particles_;
};

}  // namespace tw
