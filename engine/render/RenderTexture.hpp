#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Object.hpp"

namespace tw {

// An off-screen target a camera can draw into; pixels are RGBA, bottom row first.
class RenderTexture final : public Object {
 public:
  RenderTexture(int width, int height, int depthBits = 24);
  [[nodiscard]] int width() const { return width_; }
  [[nodiscard]] int height() const { return height_; }
  [[nodiscard]] int depth() const { return depth_; }
  [[nodiscard]] std::vector<std::uint8_t>& pixels() { return pixels_; }
  [[nodiscard]] const std::vector<std::uint8_t>& pixels() const { return pixels_; }

 private:
  int width_, height_, depth_;
  std::vector<std::uint8_t> pixels_;
};

}  // namespace tw
