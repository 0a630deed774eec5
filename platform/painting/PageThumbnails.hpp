#pragma once

#include <filesystem>
#include <string_view>

#include "engine/render/ImageCodec.hpp"
#include "engine/render/Texture2D.hpp"

namespace tw {

class AssetStore;

// The thumbnails of the coloring pages, the built-in resources "Outlines_Thumb/" + name that the
// book's strip shows: each is drawn from the page as the player left it in the data directory,
// or from the outline picture while the page was never painted, and drawn again from the canvas
// whenever a page is saved, so the strip shows what was painted.
class PageThumbnails {
 public:
  static constexpr std::string_view kPrefix = "Outlines_Thumb/";
  static constexpr int kSize = 160;

  // Makes the thumbnail of every catalogue name that has a picture loadable, drawn at
  // size x size from its saved page in `pagesFolder` (none when empty) when that is a page of
  // `pageSize`, or else from its outline. Returns how many were added.
  static int install(AssetStore& store, const std::filesystem::path& pagesFolder, ImageSize pageSize, int size = kSize);
  // Draws `page` into the thumbnail of `name`; nothing when that thumbnail is not installed.
  static void show(AssetStore& store, std::string_view name, const Texture2D& page);
  // `from` shrunk into `into`, centred with its proportions kept, each pixel the mean of the
  // pixels it covers; what it leaves of `into` is transparent.
  static void shrink(const Texture2D& from, Texture2D& into);
};

}  // namespace tw
