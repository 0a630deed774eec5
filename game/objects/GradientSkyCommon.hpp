#pragma once

#include "platform/sky/GradientSky.hpp"

namespace tw {

// The level's sky: its colours follow the level number. It builds them on its first frame, once
// the hub has read the stored level, and again whenever the level changes.
class GradientSkyCommon : public GradientSky {
 public:
  // The colour index of a level: its last digit through (0, 1, 2, 3, 4, 1, 0, 2, 3, 4).
  static int colorIndexFor(int level);

  int defaultColorIndex() override;
  void Start() override {}
  void Update() override;

 private:
  bool built_ = false;
  int builtFor_ = 0;
};

}  // namespace tw
