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

  // The target that reading pixels (ReadPixels) uses; none: the screen.
  [[nodiscard]] static RenderTexture* active();
  static void setActive(RenderTexture* rt);

  // A texture from a shared pool, for a short use such as one export; hand it back with
  // ReleaseTemporary. Its contents are whatever the last user left.
  [[nodiscard]] static RenderTexture* GetTemporary(int width, int height, int depthBits = 0);
  static void ReleaseTemporary(RenderTexture* rt);
  // Pooled textures, in use or free (for tests of the pool).
  [[nodiscard]] static std::size_t temporaryCount();

  // The frame (of the world that drew it) whose cameras last drew here; -1: never drawn.
  std::int64_t drawnFrame = -1;

 private:
  int width_, height_, depth_;
  std::vector<std::uint8_t> pixels_;
};

}  // namespace tw
