#pragma once

#include <SDL2/SDL_image.h>

#include <string>

namespace tw {

// SDL_image, for SVG drawings only (PNG pictures go through libpng), opened when the first
// drawing is rasterised. Debian's SDL_image links every codec it has (TIFF, WebP, JPEG and theirs),
// so keeping it off the start-up keeps those off too.
#define TW_SDL_IMAGE_FUNCTIONS(X) X(IMG_LoadSVG_RW) X(IMG_LoadSizedSVG_RW)

struct SdlImage {
#define TW_SDL_IMAGE_ENTRY(name) decltype(&::name) name = nullptr;
  TW_SDL_IMAGE_FUNCTIONS(TW_SDL_IMAGE_ENTRY)
#undef TW_SDL_IMAGE_ENTRY
};

// nullptr when SDL_image cannot be opened, with the reason in sdlImageError().
[[nodiscard]] const SdlImage* sdlImage();
[[nodiscard]] const std::string& sdlImageError();

}  // namespace tw
