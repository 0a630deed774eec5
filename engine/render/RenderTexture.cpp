#include "engine/render/RenderTexture.hpp"

#include <stdexcept>
#include <string>

namespace tw {

RenderTexture::RenderTexture(int width, int height, int depthBits)
    : Object("RenderTexture"), width_(width), height_(height), depth_(depthBits) {
  if (width <= 0 || height <= 0)
    throw std::invalid_argument("RenderTexture: size must be positive, got " + std::to_string(width) + "x" +
                                std::to_string(height));
  pixels_.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4, 0);
}

}  // namespace tw
