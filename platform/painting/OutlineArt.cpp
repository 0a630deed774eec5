/*
 * Lists the fixed picture names, turns a name into its SVG path, and draws that SVG onto a page of
 * the requested size. A name that PageStore refuses gives an empty path and so no picture.
 */
#include "platform/painting/OutlineArt.hpp"

#include <algorithm>
#include <cstring>

#include "engine/render/Sprite.hpp"
#include "engine/render/SpriteLoader.hpp"
#include "platform/painting/PageStore.hpp"

namespace tw {

const std::vector<std::string>& OutlineArt::names() {
  static const std::vector<std::string> all = [] {
    std::vector<std::string> n;
    for (int i = 1; i <= 12; ++i) n.push_back("_" + std::to_string(i));
    for (int i = 1; i <= 34; ++i) n.push_back(std::to_string(i));
    return n;
  }();
  return all;
}

std::filesystem::path OutlineArt::file(const std::filesystem::path& assetsRoot, std::string_view name) {
  if (!PageStore::validName(name)) return {};
  return assetsRoot / kFolder / (std::string(name) + ".svg");
}

std::unique_ptr<Texture2D> OutlineArt::render(const std::filesystem::path& assetsRoot, std::string_view name, int width,
                                              int height) {
  const auto svg = file(assetsRoot, name);
  std::error_code ec;
  // With the error_code, a failed lookup counts as no file instead of throwing.
  if (svg.empty() || width <= 0 || height <= 0 || !std::filesystem::is_regular_file(svg, ec)) return nullptr;
  // The art is asked for as a square on the shorter side. On a 200 x 160 page that is 160 x 160,
  // and art of that size is placed at ox 20, oy 0.
  const int side = std::min(width, height);
  std::unique_ptr<Sprite> sprite;
  try {
    sprite = loadSprite(svg, side, side);
  } catch (const std::exception&) {
    return nullptr;
  }
  const Texture2D& art = *sprite->texture();
  auto page = std::make_unique<Texture2D>(width, height, false, std::string(name));
  const int ox = (width - art.width()) / 2, oy = (height - art.height()) / 2;
  // Copied row by row because the widths can differ. The art must not be larger than the page, or
  // the offsets would turn negative.
  for (int y = 0; y < art.height(); ++y)
    std::memcpy(page->data().data() + (static_cast<std::size_t>(y + oy) * width + ox) * 4,
                art.data().data() + static_cast<std::size_t>(y) * art.width() * 4,
                static_cast<std::size_t>(art.width()) * 4);
  return page;
}

}  // namespace tw
