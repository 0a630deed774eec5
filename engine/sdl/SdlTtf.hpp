#pragma once

#include <SDL2/SDL_ttf.h>

#include "engine/core/OpenedApi.hpp"

namespace tw {

// SDL_ttf's entry points, opened with SDL (engine/sdl/Sdl.hpp) when text is first measured or
// drawn. It brings FreeType, HarfBuzz and GLib along.
// (Laid out by hand: clang-format makes a list of macro calls one ever deeper expression.)
// clang-format off
#define TW_SDL_TTF_FUNCTIONS(X) \
  X(TTF_WasInit) X(TTF_Init) X(TTF_Quit) X(TTF_OpenFont) \
  X(TTF_CloseFont) X(TTF_SetFontStyle) X(TTF_FontLineSkip) X(TTF_SizeUTF8) \
  X(TTF_RenderUTF8_Blended)
// clang-format on

struct SdlTtf {
  TW_API_TABLE(TW_SDL_TTF_FUNCTIONS)
};

// SDL_ttf, opened the first time it is asked for.
[[nodiscard]] const OpenedApi<SdlTtf>& sdlTtf();

}  // namespace tw
