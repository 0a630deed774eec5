#pragma once

#include <SDL2/SDL_ttf.h>

#include <string>

namespace tw {

// SDL_ttf's entry points, opened with SDL (engine/sdl/Sdl.hpp) when text is first measured or
// drawn. It brings FreeType, HarfBuzz and GLib along.
#define TW_SDL_TTF_FUNCTIONS(X)                                                                                    \
  X(TTF_WasInit)                                                                                                   \
  X(TTF_Init) X(TTF_Quit) X(TTF_OpenFont) X(TTF_CloseFont) X(TTF_SetFontStyle) X(TTF_FontLineSkip) X(TTF_SizeUTF8) \
      X(TTF_RenderUTF8_Blended)

struct SdlTtf {
#define TW_SDL_TTF_ENTRY(name) decltype(&::name) name = nullptr;
  TW_SDL_TTF_FUNCTIONS(TW_SDL_TTF_ENTRY)
#undef TW_SDL_TTF_ENTRY
};

// nullptr when SDL_ttf cannot be opened, with the reason in sdlTtfError().
[[nodiscard]] const SdlTtf* sdlTtf();
[[nodiscard]] const std::string& sdlTtfError();

}  // namespace tw
