#pragma once

#include <algorithm>
#include <cmath>

namespace tw::test {

// The relative luminance of an sRGB colour (channels 0 to 1), as the web's accessibility
// guidelines define it, and the contrast ratio of two colours (1 to 21): 4.5 is what they ask of
// ordinary text, 3 of large text.
inline float relativeLuminance(float r, float g, float b) {
  const auto lin = [](float u) { return u <= 0.03928f ? u / 12.92f : std::pow((u + 0.055f) / 1.055f, 2.4f); };
  return 0.2126f * lin(r) + 0.7152f * lin(g) + 0.0722f * lin(b);
}
inline float contrastRatio(float la, float lb) { return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f); }

}  // namespace tw::test
