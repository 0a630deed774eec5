/*
 * Each accessor keeps its library in a function-local static, so the first call constructs it
 * once, even with threads racing, and later callers share it.
 */
#include "engine/sdl/Sdl.hpp"

#include "engine/sdl/SdlImage.hpp"
#include "engine/sdl/SdlTtf.hpp"

namespace tw {

const OpenedApi<Sdl>& sdl() {
  static const OpenedApi<Sdl> opened({"libSDL2-2.0.so.0"});
  return opened;
}

const OpenedApi<SdlTtf>& sdlTtf() {
  static const OpenedApi<SdlTtf> opened({"libSDL2_ttf-2.0.so.0"});
  return opened;
}

const OpenedApi<SdlImage>& sdlImage() {
  static const OpenedApi<SdlImage> opened({"libSDL2_image-2.0.so.0"});
  return opened;
}

}  // namespace tw
