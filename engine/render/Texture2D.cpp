/*
 * Keeps an RGBA8 picture in one byte vector, 4 bytes per pixel, and converts to and from float
 * colours on access. Construction and Reinitialize share one size check and allocation, so the
 * vector's length matches width_ and height_ unless a caller resizes it through data().
 * Single-pixel access goes through offset, which clamps coordinates. Edits here leave the apply
 * count alone; callers signal a change with Apply().
 */
#include "engine/render/Texture2D.hpp"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace tw {

namespace {

void checkSize(int width, int height) {
  if (width <= 0 || height <= 0 || width > Texture2D::kMaxSide || height > Texture2D::kMaxSide)
    throw std::invalid_argument("Texture2D: size must be 1.." + std::to_string(Texture2D::kMaxSide) +
                                " on each side, got " + std::to_string(width) + "x" + std::to_string(height));
}

std::size_t byteCount(int width, int height) {
  return static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
}

constexpr float kInv255 = 1.0f / 255.0f;

}  // namespace

Texture2D::Texture2D(int width, int height, bool mipmaps, std::string name)
    : Object(std::move(name)), mipmaps_(mipmaps) {
  Reinitialize(width, height);
}

std::unique_ptr<Texture2D> Texture2D::fromTopDownRGBA(int width, int height, const std::uint8_t* rgba,
                                                      std::size_t strideBytes, std::string name) {
  // The constructor checks the size first, so the row arithmetic below works with positive,
  // bounded sides.
  auto tex = std::make_unique<Texture2D>(width, height, false, std::move(name));
  const std::size_t row = static_cast<std::size_t>(width) * 4;
  if (strideBytes == 0) strideBytes = row;
  if (strideBytes < row) throw std::invalid_argument("Texture2D::fromTopDownRGBA: stride shorter than a row");
  if (!rgba) throw std::invalid_argument("Texture2D::fromTopDownRGBA: no pixel data");
  for (int y = 0; y < height; ++y) {
    // Source rows are taken from the end: with height 3, y = 0 reads row 2 and y = 2 reads row 0.
    // Any stride padding is skipped.
    const std::uint8_t* src = rgba + static_cast<std::size_t>(height - 1 - y) * strideBytes;
    std::memcpy(tex->data_.data() + static_cast<std::size_t>(y) * row, src, row);
  }
  return tex;
}

std::size_t Texture2D::offset(int x, int y) const noexcept {
  // In a 4 x 3 texture, (5, -1) becomes (3, 0) and gives byte 12. SetPixel clamps too, so a write
  // outside lands on the edge pixel.
  x = std::clamp(x, 0, width_ - 1);
  y = std::clamp(y, 0, height_ - 1);
  return (static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)) * 4;
}

Color Texture2D::GetPixel(int x, int y) const {
  const std::uint8_t* p = data_.data() + offset(x, y);
  return {p[0] * kInv255, p[1] * kInv255, p[2] * kInv255, p[3] * kInv255};
}

void Texture2D::SetPixel(int x, int y, const Color& c) {
  std::uint8_t* p = data_.data() + offset(x, y);
  p[0] = Color::toByte(c.r);
  p[1] = Color::toByte(c.g);
  p[2] = Color::toByte(c.b);
  p[3] = Color::toByte(c.a);
}

std::vector<Color> Texture2D::GetPixels() const {
  std::vector<Color> out(data_.size() / 4);
  const std::uint8_t* p = data_.data();
  for (Color& c : out) {
    c = {p[0] * kInv255, p[1] * kInv255, p[2] * kInv255, p[3] * kInv255};
    p += 4;
  }
  return out;
}

void Texture2D::SetPixels(const std::vector<Color>& pixels) {
  const std::size_t expected = data_.size() / 4;
  // Checked before the first write, so a list of the wrong length leaves the texture as it was.
  if (pixels.size() != expected)
    throw std::invalid_argument("Texture2D::SetPixels: got " + std::to_string(pixels.size()) + " colours for a " +
                                std::to_string(width_) + "x" + std::to_string(height_) + " texture, expected " +
                                std::to_string(expected));
  std::uint8_t* p = data_.data();
  for (const Color& c : pixels) {
    p[0] = Color::toByte(c.r);
    p[1] = Color::toByte(c.g);
    p[2] = Color::toByte(c.b);
    p[3] = Color::toByte(c.a);
    p += 4;
  }
}

void Texture2D::Reinitialize(int width, int height) {
  // A rejected size throws before the fields change, so the old picture survives. Otherwise the
  // assign below clears every byte, even at an unchanged size, and may move the storage, leaving
  // earlier pointers into it invalid.
  checkSize(width, height);
  width_ = width;
  height_ = height;
  data_.assign(byteCount(width, height), 0);
}

}  // namespace tw
