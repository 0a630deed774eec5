/*
 * Keeps the canvas's size in CSS and device pixels and converts between the two. measure() has to
 * succeed before the conversions mean anything; until then they scale by 1.
 */
#include "app/browser/BrowserScreen.hpp"

#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>

#include "engine/core/browser/BrowserPage.hpp"

namespace tw {

namespace {

int evenDevicePixels(double css, double ratio) {
  // The small addition keeps a product that rounding left just under a whole number from losing a
  // pixel. 412 x 2.625 = 1081.5 becomes 1081, then 1080.
  const int pixels = static_cast<int>(std::floor(css * ratio + 1e-6));
  return std::max(2, pixels - pixels % 2);
}

}  // namespace

bool BrowserScreen::measure() {
  double w = 0;
  double h = 0;
  if (emscripten_get_element_css_size("#canvas", &w, &h) != EMSCRIPTEN_RESULT_SUCCESS || w <= 0 || h <= 0) return false;
  const double ratio = emscripten_get_device_pixel_ratio();
  // Stored even when the device pixels stay the same, as the conversions use it.
  cssWidth_ = w;
  cssHeight_ = h;
  const int pw = evenDevicePixels(w, ratio);
  const int ph = evenDevicePixels(h, ratio);
  if (pw == width_ && ph == height_) return false;
  width_ = pw;
  height_ = ph;
  return true;
}

Vector2 BrowserScreen::fromCss(double x, double y) const {
  const double sx = cssWidth_ > 0 ? width_ / cssWidth_ : 1.0;
  const double sy = cssHeight_ > 0 ? height_ / cssHeight_ : 1.0;
  return {static_cast<float>(x * sx), static_cast<float>(height_ - y * sy)};
}

Rect BrowserScreen::toCss(const Rect& screen) const {
  const double sx = width_ > 0 ? cssWidth_ / width_ : 1.0;
  const double sy = height_ > 0 ? cssHeight_ / height_ : 1.0;
  // The upper edge, yMax, becomes the CSS top, since y is flipped.
  return {static_cast<float>(screen.x * sx), static_cast<float>((height_ - screen.yMax()) * sy),
          static_cast<float>(screen.width * sx), static_cast<float>(screen.height * sy)};
}

void BrowserScreen::present(const PixelBuffer& picture) const {
  if (picture.width() != width_ || picture.height() != height_) return;
  tintwhirl_present(picture.bytes(), width_, height_);
}

}  // namespace tw
