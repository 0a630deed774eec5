/*
 * A float colour value with channel-wise arithmetic, blending and conversion to bytes. The
 * operators do not clamp, so sums and products may leave the displayable range; toByte clamps when
 * a channel is converted.
 */
#pragma once

#include <algorithm>
#include <cstdint>

namespace tw {

// RGBA with float channels; 0..1 is the displayable range.
struct Color {
  float r = 0.0f;
  float g = 0.0f;
  float b = 0.0f;
  float a = 0.0f;

  // A default colour is transparent black, whereas giving three channels makes an opaque one.
  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}

  static constexpr Color white() { return {1, 1, 1, 1}; }
  static constexpr Color black() { return {0, 0, 0, 1}; }
  static constexpr Color clear() { return {0, 0, 0, 0}; }
  static constexpr Color red() { return {1, 0, 0, 1}; }
  static constexpr Color green() { return {0, 1, 0, 1}; }
  static constexpr Color blue() { return {0, 0, 1, 1}; }

  constexpr Color operator+(const Color& o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
  constexpr Color operator-(const Color& o) const { return {r - o.r, g - o.g, b - o.b, a - o.a}; }
  // Alpha is scaled along with the other channels.
  constexpr Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
  constexpr Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
  constexpr bool operator==(const Color&) const = default;

  [[nodiscard]] static constexpr Color Lerp(const Color& x, const Color& y, float t) {
    // Clamping t keeps the blend between x and y; 1.5 gives the same result as 1.
    t = std::clamp(t, 0.0f, 1.0f);
    return x + (y - x) * t;
  }
  // One channel as a byte, rounding to nearest.
  [[nodiscard]] static std::uint8_t toByte(float c) {
    // NOLINTNEXTLINE(bugprone-incorrect-roundings): never negative, so adding a half rounds to nearest
    return static_cast<std::uint8_t>(std::clamp(c, 0.0f, 1.0f) * 255.0f + 0.5f);
  }
};

}  // namespace tw
