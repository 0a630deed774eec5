#pragma once

#include <vector>

#include "engine/core/Component.hpp"
#include "engine/math/Color.hpp"
#include "engine/math/Gradient.hpp"

namespace tw {

// The gradient-sky package: a sky drawn behind everything the camera on the same object shows,
// coloured by a gradient from the bottom of the view (time 0) to its top (time 1). Its default
// gradient is built from one entry of each of two colour tables; a subclass chooses the entry.
class GradientSky : public Component {
 public:
  std::vector<Color> centerColors;     // the body of the sky, one per colour index
  std::vector<Color> highlightColors;  // the glow low over the horizon, one per colour index

  void Start() override;

  // The colour index the default gradient is built from.
  [[nodiscard]] virtual int defaultColorIndex() { return 0; }
  // Centre colour c at 0, highlight colour c at 0.2, centre colour c at 0.8 and 1; opaque.
  [[nodiscard]] Gradient BuildDefaultGradient(int colorIndex) const;
  // Builds the default gradient again and shows it.
  void Rebuild();

  [[nodiscard]] const Gradient& gradient() const noexcept { return gradient_; }

 private:
  Gradient gradient_;
};

}  // namespace tw
