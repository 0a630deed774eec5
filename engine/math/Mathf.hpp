/*
 * Small scalar helpers for clamping, blending, wrapping, rounding and comparing floats.
 */
#pragma once

#include <algorithm>
#include <cmath>

namespace tw::Mathf {

inline constexpr float PI = 3.14159265358979f;
inline constexpr float Deg2Rad = PI / 180.0f;
inline constexpr float Rad2Deg = 180.0f / PI;
// The smallest normal float, not the gap between 1 and the next float.
inline constexpr float Epsilon = 1.17549435e-38f;

[[nodiscard]] constexpr float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
[[nodiscard]] constexpr int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }
[[nodiscard]] constexpr float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
[[nodiscard]] constexpr float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
[[nodiscard]] constexpr float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
// Works for descending ranges too: from 20 to 10, the value 15 gives -5 / -10 = 0.5. Equal ends
// give 0 instead of dividing by zero.
[[nodiscard]] constexpr float InverseLerp(float a, float b, float v) {
  return a != b ? Clamp01((v - a) / (b - a)) : 0.0f;
}

// t wrapped into [0, length], never negative.
[[nodiscard]] inline float Repeat(float t, float length) {
  // Floor rounds down, so Repeat(-1, 3) is -1 + 3 = 2. The clamp catches rounding error at the
  // ends.
  return Clamp(t - std::floor(t / length) * length, 0.0f, length);
}
// Back and forth between 0 and length.
[[nodiscard]] inline float PingPong(float t, float length) {
  // For t = 5 and length 3, the wrap at 6 leaves 5, and 3 - |5 - 3| = 1.
  t = Repeat(t, length * 2.0f);
  return length - std::fabs(t - length);
}
// Nearest integer, ties to the even one (300.5 gives 300, 301.5 gives 302).
[[nodiscard]] inline int RoundToInt(float v) { return static_cast<int>(std::nearbyint(v)); }
[[nodiscard]] inline float Round(float v) { return std::nearbyint(v); }
[[nodiscard]] inline int FloorToInt(float v) { return static_cast<int>(std::floor(v)); }
[[nodiscard]] inline bool Approximately(float a, float b) {
  // The tolerance grows with the larger operand; the Epsilon term keeps it above zero when both
  // are near 0.
  return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), Epsilon * 8.0f);
}
// Zero counts as positive.
[[nodiscard]] inline float Sign(float v) { return v >= 0.0f ? 1.0f : -1.0f; }

}  // namespace tw::Mathf
