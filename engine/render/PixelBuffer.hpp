#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/math/Color.hpp"

namespace tw {

static_assert(std::endian::native == std::endian::little, "pixels are packed as little-endian RGBA words");

// A colour picture with an optional depth plane, drawn by the rasterizer. Pixels are RGBA8 packed
// in 32-bit words (bytes R, G, B, A in memory) and rows are stored bottom row first, like
// textures, so a frame goes to a Texture2D or a PNG without a flip.
class PixelBuffer {
 public:
  PixelBuffer() = default;
  PixelBuffer(int width, int height) { resize(width, height); }

  // Contents are unspecified after a change of size.
  void resize(int width, int height) {
    if (width == width_ && height == height_) return;
    width_ = width;
    height_ = height;
    color_.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
    if (!depth_.empty()) depth_.assign(color_.size(), 0.0f);
  }
  [[nodiscard]] int width() const noexcept { return width_; }
  [[nodiscard]] int height() const noexcept { return height_; }
  [[nodiscard]] std::size_t pixelCount() const noexcept { return color_.size(); }

  [[nodiscard]] std::uint32_t* pixels() noexcept { return color_.data(); }
  [[nodiscard]] const std::uint32_t* pixels() const noexcept { return color_.data(); }
  [[nodiscard]] std::uint32_t* row(int y) noexcept { return color_.data() + static_cast<std::size_t>(y) * width_; }
  // The pixels as RGBA8 bytes, bottom row first (reading words through bytes is allowed).
  [[nodiscard]] const std::uint8_t* bytes() const noexcept {
    return reinterpret_cast<const std::uint8_t*>(color_.data());
  }

  // Reciprocal view depth per pixel (0: nothing drawn); made on first use.
  [[nodiscard]] float* depth() {
    if (depth_.size() != color_.size()) depth_.assign(color_.size(), 0.0f);
    return depth_.data();
  }

  void copyFromBytes(const std::uint8_t* rgba) { std::memcpy(color_.data(), rgba, color_.size() * 4); }
  void copyToBytes(std::uint8_t* rgba) const { std::memcpy(rgba, color_.data(), color_.size() * 4); }

  [[nodiscard]] static constexpr std::uint32_t pack(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
    return static_cast<std::uint32_t>(r) | static_cast<std::uint32_t>(g) << 8 | static_cast<std::uint32_t>(b) << 16 |
           static_cast<std::uint32_t>(a) << 24;
  }
  [[nodiscard]] static std::uint32_t pack(const Color& c) {
    return pack(Color::toByte(c.r), Color::toByte(c.g), Color::toByte(c.b), Color::toByte(c.a));
  }
  [[nodiscard]] static Color unpack(std::uint32_t p) {
    constexpr float k = 1.0f / 255.0f;
    return {static_cast<float>(p & 0xFF) * k, static_cast<float>((p >> 8) & 0xFF) * k,
            static_cast<float>((p >> 16) & 0xFF) * k, static_cast<float>(p >> 24) * k};
  }
  // (x, y) with y up from the bottom row; no bounds check.
  [[nodiscard]] Color pixel(int x, int y) const { return unpack(color_[static_cast<std::size_t>(y) * width_ + x]); }

 private:
  int width_ = 0;
  int height_ = 0;
  std::vector<std::uint32_t> color_;
  std::vector<float> depth_;
};

}  // namespace tw
