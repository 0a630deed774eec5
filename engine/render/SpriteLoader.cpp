#include "engine/render/SpriteLoader.hpp"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/render/Texture2D.hpp"

namespace tw {

namespace {

struct SurfaceDeleter {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

[[noreturn]] void fail(const std::filesystem::path& file, const std::string& what) {
  throw std::runtime_error(file.string() + ": " + what);
}

// One side from the other, keeping the aspect of a w x h picture.
void fitSize(int w, int h, int& width, int& height) {
  if (width <= 0 && height <= 0) {
    width = w;
    height = h;
  } else if (width <= 0) {
    width = std::max(1, static_cast<int>(std::lround(static_cast<double>(height) * w / std::max(1, h))));
  } else if (height <= 0) {
    height = std::max(1, static_cast<int>(std::lround(static_cast<double>(width) * h / std::max(1, w))));
  }
}

}  // namespace

std::unique_ptr<Sprite> loadSprite(const std::filesystem::path& file, int width, int height) {
  if (width < 0 || height < 0 || width > Texture2D::kMaxSide || height > Texture2D::kMaxSide)
    fail(file, "a sprite size of 0.." + std::to_string(Texture2D::kMaxSide) + " pixels per side");
  SDL_RWops* rw = SDL_RWFromFile(file.string().c_str(), "rb");
  if (!rw) fail(file, "cannot be read");
  std::string ext = file.extension().string();
  std::transform(ext.begin(), ext.end(), ext.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  Surface loaded;
  if (ext == ".svg") {
    if (width == 0 && height == 0) {
      loaded.reset(IMG_LoadSVG_RW(rw));
    } else {
      // Rasterise at the asked size; a missing side comes from the drawing's own aspect.
      int w = width, h = height;
      if (w == 0 || h == 0) {
        const Surface natural(IMG_LoadSVG_RW(rw));
        if (!natural) {
          SDL_RWclose(rw);
          fail(file, std::string("not a readable SVG: ") + IMG_GetError());
        }
        fitSize(natural->w, natural->h, w, h);
        SDL_RWseek(rw, 0, RW_SEEK_SET);
      }
      loaded.reset(IMG_LoadSizedSVG_RW(rw, w, h));
    }
  } else {
    loaded.reset(IMG_Load_RW(rw, 0));
  }
  SDL_RWclose(rw);
  if (!loaded) fail(file, std::string("not a readable picture: ") + IMG_GetError());
  Surface rgba(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0));
  if (!rgba) fail(file, std::string("cannot convert the picture: ") + SDL_GetError());
  fitSize(rgba->w, rgba->h, width, height);
  if (width != rgba->w || height != rgba->h) {
    Surface scaled(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32));
    if (!scaled || SDL_SoftStretchLinear(rgba.get(), nullptr, scaled.get(), nullptr) != 0)
      fail(file, std::string("cannot scale the picture: ") + SDL_GetError());
    rgba = std::move(scaled);
  }
  SDL_LockSurface(rgba.get());
  auto tex = Texture2D::fromTopDownRGBA(rgba->w, rgba->h, static_cast<const std::uint8_t*>(rgba->pixels),
                                        static_cast<std::size_t>(rgba->pitch), file.stem().string());
  SDL_UnlockSurface(rgba.get());
  return std::make_unique<Sprite>(file.stem().string(), std::shared_ptr<Texture2D>(std::move(tex)));
}

}  // namespace tw
