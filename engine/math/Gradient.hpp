#pragma once

#include <vector>

#include "engine/math/Color.hpp"

namespace tw {

struct GradientColorKey {
  Color color;
  float time = 0.0f;
};
struct GradientAlphaKey {
  float alpha = 1.0f;
  float time = 0.0f;
};

// Colour over 0..1 from separate colour and alpha keys, blended linearly (or held, in Fixed mode).
class Gradient {
 public:
  enum class Mode { Blend, Fixed };

  void SetKeys(std::vector<GradientColorKey> colors, std::vector<GradientAlphaKey> alphas);
  [[nodiscard]] Color Evaluate(float t) const;
  [[nodiscard]] const std::vector<GradientColorKey>& colorKeys() const { return colors_; }
  [[nodiscard]] const std::vector<GradientAlphaKey>& alphaKeys() const { return alphas_; }
  Mode mode = Mode::Blend;

 private:
  std::vector<GradientColorKey> colors_{{Color::white(), 0.0f}, {Color::white(), 1.0f}};
  std::vector<GradientAlphaKey> alphas_{{1.0f, 0.0f}, {1.0f, 1.0f}};
};

}  // namespace tw
