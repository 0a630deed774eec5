#include "engine/sdl/Sdl.hpp"

#include <memory>

#include "engine/core/OpenedApi.hpp"
#include "engine/sdl/SdlImage.hpp"
#include "engine/sdl/SdlTtf.hpp"

namespace tw {

namespace {

const OpenedApi<Sdl>& sdlOpened() {
  static const OpenedApi<Sdl> opened({"libSDL2-2.0.so.0"}, []([[maybe_unused]] SharedLibrary& library, Sdl& api) {
    bool ok = true;
    TW_SDL_FUNCTIONS(TW_BIND_ENTRY)
    return ok;
  });
  return opened;
}

const OpenedApi<SdlTtf>& ttfOpened() {
  static const OpenedApi<SdlTtf> opened({"libSDL2_ttf-2.0.so.0"},
                                        []([[maybe_unused]] SharedLibrary& library, SdlTtf& api) {
                                          bool ok = true;
                                          TW_SDL_TTF_FUNCTIONS(TW_BIND_ENTRY)
                                          return ok;
                                        });
  return opened;
}

const OpenedApi<SdlImage>& imageOpened() {
  static const OpenedApi<SdlImage> opened({"libSDL2_image-2.0.so.0"},
                                          []([[maybe_unused]] SharedLibrary& library, SdlImage& api) {
                                            bool ok = true;
                                            TW_SDL_IMAGE_FUNCTIONS(TW_BIND_ENTRY)
                                            return ok;
                                          });
  return opened;
}

}  // namespace

const Sdl* sdl() { return sdlOpened().api(); }
const std::string& sdlError() { return sdlOpened().error(); }
const SdlTtf* sdlTtf() { return ttfOpened().api(); }
const std::string& sdlTtfError() { return ttfOpened().error(); }
const SdlImage* sdlImage() { return imageOpened().api(); }
const std::string& sdlImageError() { return imageOpened().error(); }

}  // namespace tw
