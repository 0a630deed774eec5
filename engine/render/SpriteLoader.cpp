/*
 * Loads a picture file into a sprite of the requested size. loadSprite checks the size, picks
 * rasteriseSvg or readPng by extension, fills in missing sides with fitSize and calls scaled when
 * the picture still has another size. Between these steps the picture is a TopDownPicture with
 * tightly packed rows, which Texture2D turns bottom row first at the end. This code asks for SDL
 * only to rasterise an SVG or to scale, so a PNG kept at its own size does without it. Failures
 * found here go through fail, which throws.
 */
#include "engine/render/SpriteLoader.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "engine/render/ImageCodec.hpp"
#include "engine/render/Texture2D.hpp"
#include "engine/sdl/Sdl.hpp"
#include "engine/sdl/SdlImage.hpp"

namespace tw {

namespace {

[[noreturn]] void fail(const std::filesystem::path& file, const std::string& what) {
  throw std::runtime_error(file.string() + ": " + what);
}

// RGBA8 rows, top row first, as pictures come from their files.
struct TopDownPicture {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;
};

// One side from the other, keeping the aspect of a w x h picture.
void fitSize(int w, int h, int& width, int& height) {
  if (width <= 0 && height <= 0) {
    width = w;
    height = h;
  } else if (width <= 0) {
    // Rounded to the nearest pixel: a 300 x 200 picture at height 50 gets width 50 * 300 / 200 =
    // 75. The outer max keeps very thin pictures from vanishing: 2 x 1000 at height 100 gives 0.2,
    // which becomes 1.
    width = std::max(1, static_cast<int>(std::lround(static_cast<double>(height) * w / std::max(1, h))));
  } else if (height <= 0) {
    height = std::max(1, static_cast<int>(std::lround(static_cast<double>(width) * h / std::max(1, w))));
  }
}

const Sdl& sdlFor(const std::filesystem::path& file) {
  const Sdl* api = sdl().api();
  if (!api) fail(file, "SDL cannot be opened: " + sdl().error());
  return *api;
}

// A surface exists only once SDL has opened, and unique_ptr skips the deleter for null, so api()
// needs no check here.
struct SurfaceDeleter {
  void operator()(SDL_Surface* s) const { sdl().api()->SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

TopDownPicture pictureOf(const Sdl& api, const std::filesystem::path& file, SDL_Surface* loaded) {
  // RGBA32 means bytes in R, G, B, A order in memory whatever the machine's endianness. The
  // conversion makes a new surface; `loaded` stays the caller's to free.
  const Surface rgba(api.SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0));
  if (!rgba) fail(file, std::string("cannot convert the picture: ") + api.SDL_GetError());
  TopDownPicture p{rgba->w, rgba->h, std::vector<std::uint8_t>(static_cast<std::size_t>(rgba->w) * rgba->h * 4)};
  api.SDL_LockSurface(rgba.get());
  // Copied row by row because a surface's pitch may be larger than width * 4, and that padding
  // must not end up in the packed buffer.
  for (int y = 0; y < p.height; ++y)
    std::memcpy(p.rgba.data() + static_cast<std::size_t>(y) * p.width * 4,
                static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<std::size_t>(y) * rgba->pitch,
                static_cast<std::size_t>(p.width) * 4);
  api.SDL_UnlockSurface(rgba.get());
  return p;
}

// The drawing rasterised at width x height, or its own size for 0 x 0; a missing side comes from
// the drawing's own aspect.
TopDownPicture rasteriseSvg(const std::filesystem::path& file, int width, int height) {
  const Sdl& api = sdlFor(file);
  const SdlImage* img = sdlImage().api();
  // Both libraries are checked before the file is opened, so a failure here leaves no stream to
  // close.
  if (!img) fail(file, "SDL_image cannot be opened: " + sdlImage().error());
  SDL_RWops* rw = api.SDL_RWFromFile(file.string().c_str(), "rb");
  if (!rw) fail(file, "cannot be read");
  Surface loaded;
  if (width == 0 && height == 0) {
    loaded.reset(img->IMG_LoadSVG_RW(rw));
  } else {
    int w = width, h = height;
    if (w == 0 || h == 0) {
      const Surface natural(img->IMG_LoadSVG_RW(rw));
      if (!natural) {
        // fail throws, so the stream has to be closed first; no owner object does it.
        api.SDL_RWclose(rw);
        fail(file, std::string("not a readable SVG: ") + api.SDL_GetError());
      }
      fitSize(natural->w, natural->h, w, h);
      // Measuring the drawing has read the stream, so it is rewound before the second parse.
      api.SDL_RWseek(rw, 0, RW_SEEK_SET);
    }
    loaded.reset(img->IMG_LoadSizedSVG_RW(rw, w, h));
  }
  api.SDL_RWclose(rw);
  if (!loaded) fail(file, std::string("not a readable picture: ") + api.SDL_GetError());
  return pictureOf(api, file, loaded.get());
}

TopDownPicture readPng(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) fail(file, "cannot be read");
  const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  const auto tex = DecodePNG(bytes);
  if (!tex) fail(file, "not a readable picture: not a PNG libpng can read");
  TopDownPicture p{tex->width(), tex->height(), std::vector<std::uint8_t>(tex->data().size())};
  const std::size_t row = static_cast<std::size_t>(p.width) * 4;
  // The decoded texture is bottom row first, so the rows are reversed: with height 3, row 0 here
  // comes from row 2 there.
  for (int y = 0; y < p.height; ++y)
    std::memcpy(p.rgba.data() + static_cast<std::size_t>(y) * row,
                tex->data().data() + static_cast<std::size_t>(p.height - 1 - y) * row, row);
  return p;
}

// Smoothly scaled to width x height.
TopDownPicture scaled(const std::filesystem::path& file, TopDownPicture& p, int width, int height) {
  const Sdl& api = sdlFor(file);
  // This surface borrows p.rgba instead of copying it, so p must stay alive and unresized until
  // `from` is gone. Both surfaces share one format, which the stretch requires.
  const Surface from(api.SDL_CreateRGBSurfaceWithFormatFrom(p.rgba.data(), p.width, p.height, 32, p.width * 4,
                                                            SDL_PIXELFORMAT_RGBA32));
  const Surface to(api.SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32));
  if (!from || !to || api.SDL_SoftStretchLinear(from.get(), nullptr, to.get(), nullptr) != 0)
    fail(file, std::string("cannot scale the picture: ") + api.SDL_GetError());
  return pictureOf(api, file, to.get());
}

}  // namespace

std::unique_ptr<Sprite> loadSprite(const std::filesystem::path& file, int width, int height) {
  if (width < 0 || height < 0 || width > Texture2D::kMaxSide || height > Texture2D::kMaxSide)
    fail(file, "a sprite size of 0.." + std::to_string(Texture2D::kMaxSide) + " pixels per side");
  std::string ext = file.extension().string();
  // Taken as unsigned char because tolower is undefined for negative values, which a plain char
  // may hold.
  std::transform(ext.begin(), ext.end(), ext.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  TopDownPicture p = ext == ".svg" ? rasteriseSvg(file, width, height) : readPng(file);
  // With both sides 0 this takes the picture's own size, so the comparison below finds nothing to
  // scale.
  fitSize(p.width, p.height, width, height);
  if (width != p.width || height != p.height) p = scaled(file, p, width, height);
  auto tex = Texture2D::fromTopDownRGBA(p.width, p.height, p.rgba.data(), static_cast<std::size_t>(p.width) * 4,
                                        file.stem().string());
  return std::make_unique<Sprite>(file.stem().string(), std::shared_ptr<Texture2D>(std::move(tex)));
}

}  // namespace tw
