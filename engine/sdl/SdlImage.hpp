#pragma once

#include <SDL2/SDL_image.h>

#include "engine/core/OpenedApi.hpp"

namespace tw {

// SDL_image, for SVG drawings only (PNG pictures go through libpng), opened when the first
// drawing is rasterised. Debian's SDL_image links every codec it has (TIFF, WebP, JPEG and theirs),
// so keeping it off the start-up keeps those off too.
// (Laid out by hand: clang-format makes a list of macro calls one ever deeper expression.)
// clang-format off
#define TW_SDL_IMAGE_FUNCTIONS(X) \
  X(IMG_LoadSVG_RW) X(IMG_LoadSizedSVG_RW)
// clang-format on

struct SdlImage {
  TW_API_TABLE(TW_SDL_IMAGE_FUNCTIONS)
};

// SDL_image, opened the first time it is asked for.
[[nodiscard]] const OpenedApi<SdlImage>& sdlImage();

}  // namespace tw
