/*
 * Keeps an image's fill amount within 0..1, storing NaN as 0.
 */
#include "engine/ui/Image.hpp"

#include <cmath>

#include "engine/math/Mathf.hpp"

namespace tw {

void Image::setFillAmount(float f) { fillAmount_ = std::isnan(f) ? 0.0f : Mathf::Clamp01(f); }

}  // namespace tw
