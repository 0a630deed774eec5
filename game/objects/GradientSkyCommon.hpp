#pragma once

#include "platform/sky/GradientSky.hpp"

namespace tw {

// The level's sky: its colours follow the level number, and it builds them again when the level
// changes.
class GradientSkyCommon : public GradientSky {
 public:
  // The colour index of a level: its last digit through (0, 1, 2, 3, 4, 1, 0, 2, 3, 4).
  static int colorIndexFor(int level);

  int defaultColorIndex() override;
  void Update() override;

 private:
  int builtFor_ = 0;
};

}  // namespace tw
