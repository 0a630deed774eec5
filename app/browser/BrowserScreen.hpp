#pragma once

#include "engine/math/Vector2.hpp"
#include "engine/render/PixelBuffer.hpp"
#include "engine/render/Rect.hpp"

namespace tw {

// The page's canvas as the world's screen: its CSS size at the device's pixel ratio, in device
// pixels rounded down to even numbers. A phone's screen has even sides, and the CSS size the
// browser gives is that screen over the ratio, rounded: a 1080 x 2400 screen at 2.625 is given as
// 412 x 915 CSS pixels, which at 2.625 would be 1081.5 x 2401.9.
class BrowserScreen {
 public:
  // Reads the canvas's size; true when the screen's size changed (and on the first call).
  bool measure();
  [[nodiscard]] int width() const noexcept { return width_; }
  [[nodiscard]] int height() const noexcept { return height_; }

  // A point in CSS pixels from the canvas's top left, in screen pixels (y up).
  [[nodiscard]] Vector2 fromCss(double x, double y) const;
  // A rectangle of screen pixels (y up) in CSS pixels from the canvas's top left.
  [[nodiscard]] Rect toCss(const Rect& screen) const;
  // Shows the picture on the canvas (a picture of another size than the screen waits for the
  // frame drawn at the new size).
  void present(const PixelBuffer& picture) const;

 private:
  int width_ = 0;
  int height_ = 0;
  double cssWidth_ = 0;
  double cssHeight_ = 0;
};

}  // namespace tw
