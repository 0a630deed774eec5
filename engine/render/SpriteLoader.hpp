// Platform seam: pictures from files. Sprites are read with SDL_image; a platform provides SDL_image
// with PNG and SVG.
#pragma once

#include <filesystem>
#include <memory>

#include "engine/render/Sprite.hpp"

namespace tw {

// Reads a PNG (libpng) or SVG (SDL_image) file into a sprite. An SVG is rasterised at width x height; a PNG is scaled
// to that size (smoothly). With 0 for both the file's own size is used; with one of them 0 it
// follows the other, keeping the picture's aspect. Throws std::runtime_error naming the file.
[[nodiscard]] std::unique_ptr<Sprite> loadSprite(const std::filesystem::path& file, int width = 0, int height = 0);

}  // namespace tw
