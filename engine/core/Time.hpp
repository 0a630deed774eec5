#pragma once

#include <cstdint>

namespace tw {

// The world's clocks. Inside a fixed step deltaTime reads the fixed step and time the fixed time.
struct TimeState {
  static constexpr float kFixedDeltaTime = 0.02f;
  static constexpr float kMaximumDeltaTime = 0.3333f;

  float time = 0.0f;       // scaled seconds since start (the fixed clock inside a fixed step)
  float frameTime = 0.0f;  // scaled time at the start of this frame's update
  float deltaTime = 0.0f;  // scaled seconds of this frame (the fixed step inside one)
  float unscaledDeltaTime = 0.0f;
  float unscaledTime = 0.0f;
  double realtimeSinceStartup = 0.0;
  float fixedTime = 0.0f;
  float timeScale = 1.0f;
  std::int64_t frameCount = 0;
  bool inFixedStep = false;
};

// The current world's clocks.
namespace Time {
[[nodiscard]] float time();
[[nodiscard]] float deltaTime();
[[nodiscard]] float unscaledDeltaTime();
[[nodiscard]] float fixedDeltaTime();
[[nodiscard]] float fixedTime();
[[nodiscard]] float timeScale();
void setTimeScale(float s);
[[nodiscard]] float realtimeSinceStartup();
[[nodiscard]] std::int64_t frameCount();
}  // namespace Time

}  // namespace tw
