#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.hpp"
#include "engine/math/Color.hpp"

namespace tw {

// An RGBA8 picture in memory. Rows are stored bottom row first, as the engine's textures are:
// pixel (x, y) is at index x + y * width and y = 0 is the bottom row.
class Texture2D final : public Object {
 public:
  // Largest side accepted; keeps a bad size from a file from asking for gigabytes.
  static constexpr int kMaxSide = 16384;

  // Starts transparent black. `mipmaps` is only recorded: nothing here samples mip levels.
  Texture2D(int width, int height, bool mipmaps = false, std::string name = "Texture2D");

  // Copies a top-row-first RGBA8 buffer (as image files and SDL surfaces hold them) into a new
  // texture. `strideBytes` 0 means tightly packed rows.
  [[nodiscard]] static std::unique_ptr<Texture2D> fromTopDownRGBA(int width, int height, const std::uint8_t* rgba,
                                                                  std::size_t strideBytes = 0,
                                                                  std::string name = "Texture2D");

  [[nodiscard]] int width() const noexcept { return width_; }
  [[nodiscard]] int height() const noexcept { return height_; }
  [[nodiscard]] bool mipmaps() const noexcept { return mipmaps_; }

  // Coordinates outside the texture are clamped to the nearest edge pixel, as in clamp wrap mode.
  [[nodiscard]] Color GetPixel(int x, int y) const;
  void SetPixel(int x, int y, const Color& c);

  // All pixels, bottom row first.
  [[nodiscard]] std::vector<Color> GetPixels() const;
  // Throws std::invalid_argument unless `pixels` holds exactly width * height colours.
  void SetPixels(const std::vector<Color>& pixels);

  // Raw RGBA8 bytes, bottom row first, 4 * width * height of them.
  [[nodiscard]] std::vector<std::uint8_t>& data() noexcept { return data_; }
  [[nodiscard]] const std::vector<std::uint8_t>& data() const noexcept { return data_; }

  // Pixel edits are visible at once here; callers still call Apply() as they would before an
  // upload, and a renderer can compare applyCount() to know the texture changed.
  void Apply() noexcept { ++applyCount_; }
  [[nodiscard]] std::uint64_t applyCount() const noexcept { return applyCount_; }

  // New size, contents cleared to transparent black.
  void Reinitialize(int width, int height);

 private:
  [[nodiscard]] std::size_t offset(int x, int y) const noexcept;

  int width_ = 0;
  int height_ = 0;
  bool mipmaps_ = false;
  std::uint64_t applyCount_ = 0;
  std::vector<std::uint8_t> data_;
};

}  // namespace tw
