#pragma once

#include <SDL2/SDL.h>

#include "engine/core/OpenedApi.hpp"

namespace tw {

// The SDL2 entry points the app calls, each named as in SDL. Only a window, its sounds, text
// and pictures need SDL, and SDL brings some fifty libraries (X11, Wayland, PulseAudio, ...), so
// it is opened on first use rather than by the loader at start-up: `--help` and a headless run
// that draws nothing never load it.
// (Laid out by hand: clang-format makes a list of macro calls one ever deeper expression.)
// clang-format off
#define TW_SDL_FUNCTIONS(X) \
  X(SDL_GetError) X(SDL_InitSubSystem) X(SDL_QuitSubSystem) X(SDL_Quit) \
  X(SDL_RWFromFile) X(SDL_RWseek) X(SDL_RWclose) X(SDL_CreateRGBSurfaceWithFormat) \
  X(SDL_CreateRGBSurfaceWithFormatFrom) X(SDL_ConvertSurfaceFormat) X(SDL_SoftStretchLinear) X(SDL_LockSurface) \
  X(SDL_UnlockSurface) X(SDL_FreeSurface) X(SDL_LoadWAV_RW) X(SDL_FreeWAV) \
  X(SDL_BuildAudioCVT) X(SDL_ConvertAudio) X(SDL_OpenAudioDevice) X(SDL_PauseAudioDevice) \
  X(SDL_CloseAudioDevice) X(SDL_GetCurrentVideoDriver) X(SDL_GetDisplayUsableBounds) X(SDL_CreateWindow) \
  X(SDL_DestroyWindow) X(SDL_GetWindowSize) X(SDL_CreateRenderer) X(SDL_DestroyRenderer) \
  X(SDL_GetRendererOutputSize) X(SDL_CreateTexture) X(SDL_DestroyTexture) X(SDL_SetTextureScaleMode) \
  X(SDL_UpdateTexture) X(SDL_SetRenderDrawColor) X(SDL_RenderClear) X(SDL_RenderCopyExF) \
  X(SDL_RenderPresent) X(SDL_PollEvent) X(SDL_GetModState)
// clang-format on

struct Sdl {
  TW_API_TABLE(TW_SDL_FUNCTIONS)
};

// SDL2, opened the first time it is asked for.
[[nodiscard]] const OpenedApi<Sdl>& sdl();

}  // namespace tw
