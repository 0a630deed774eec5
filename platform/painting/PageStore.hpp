// Platform seam: painted page files. Pages are read through the C++ file system and written
// through writeFileWhole in DIR/pages; a platform provides a data directory that keeps its files
// between runs and a rename that replaces a file whole.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "engine/render/Texture2D.hpp"

namespace tw {

class World;

// Painted pages on disk: one PNG per picture name in a folder of the data directory. A page is
// written whole or not at all (writeFileWhole), so a crash or a full disk mid-write leaves the
// last complete page, never half of one.
class PageStore {
 public:
  enum class LoadResult { Missing, Loaded, Damaged, BadName };

  explicit PageStore(std::filesystem::path folder);
  // The folder under a data directory.
  [[nodiscard]] static std::filesystem::path folderIn(const std::filesystem::path& dataDir);

  // Picture names become file names: 1..64 letters, digits, '_' or '-', nothing that could
  // leave the folder.
  [[nodiscard]] static bool validName(std::string_view name);
  // Empty for a name that is not valid.
  [[nodiscard]] std::filesystem::path fileFor(std::string_view name) const;

  // Writes the page; when it cannot, logs one error with the reason and returns false.
  bool save(std::string_view name, const Texture2D& page) const;
  // Reads the page into `into` (which keeps its size). A file that is not a readable picture of
  // that size is Damaged, reported with one warning line; `into` is then unchanged. A file whose
  // header declares another size is refused before it is decoded.
  LoadResult load(std::string_view name, Texture2D& into) const;
  // The saved page when it is a picture of width x height; nullptr when there is none, it
  // declares another size (not decoded) or it cannot be read.
  [[nodiscard]] std::unique_ptr<Texture2D> read(std::string_view name, int width, int height) const;

  [[nodiscard]] const std::filesystem::path& folder() const noexcept { return folder_; }

 private:
  std::filesystem::path folder_;
};

// The world's page store, as the app installed it (on the pages folder of the data directory).
PageStore& pageStoreOf(World& world);
void installPageStore(World& world, std::unique_ptr<PageStore> store);

}  // namespace tw
