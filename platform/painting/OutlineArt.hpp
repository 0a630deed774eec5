#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/Texture2D.hpp"

namespace tw {

// The outline pictures of the coloring book: one SVG per picture name under the assets folder,
// drawn at page size for the pages and at thumbnail size for the strip (PageThumbnails).
class OutlineArt {
 public:
  static constexpr std::string_view kFolder = "outlines";

  // The catalogue's 46 names: "_1".."_12", then "1".."34".
  [[nodiscard]] static const std::vector<std::string>& names();
  // The SVG of a picture; empty when the name cannot be a file name.
  [[nodiscard]] static std::filesystem::path file(const std::filesystem::path& assetsRoot, std::string_view name);
  // The picture drawn centred on a transparent width x height page, as large as fits; nullptr
  // when there is no such picture or it cannot be read.
  [[nodiscard]] static std::unique_ptr<Texture2D> render(const std::filesystem::path& assetsRoot, std::string_view name,
                                                         int width, int height);
};

}  // namespace tw
