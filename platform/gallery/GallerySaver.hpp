// Platform interface: the device gallery. A platform provides a GallerySaver that copies an image
// file into a named album and says whether it did, and why not. Here FolderGallery: albums are
// folders of the pictures directory.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "engine/files/FileWriteResult.hpp"

namespace tw {

class World;

// The device gallery as the app uses it: an existing image file is copied into a named album.
// The answer says whether the copy is there; the caller reports a failure (the gallery logs
// nothing itself).
class GallerySaver {
 public:
  virtual ~GallerySaver() = default;
  [[nodiscard]] virtual FileWriteResult SaveImageToGallery(const std::filesystem::path& existingFile,
                                                           const std::string& album, const std::string& fileName) = 0;
};

// The desktop gallery: albums are folders of a pictures directory.
class FolderGallery final : public GallerySaver {
 public:
  explicit FolderGallery(std::filesystem::path picturesDir) : dir_(std::move(picturesDir)) {}
  // The copy is written whole or not at all (copyFileWhole): the album never shows half a picture.
  [[nodiscard]] FileWriteResult SaveImageToGallery(const std::filesystem::path& existingFile, const std::string& album,
                                                   const std::string& fileName) override;
  [[nodiscard]] const std::filesystem::path& picturesDir() const noexcept { return dir_; }

 private:
  std::filesystem::path dir_;
};

// The world's gallery, as the app installed it (a FolderGallery on the pictures directory).
GallerySaver& galleryOf(World& world);
void installGallery(World& world, std::unique_ptr<GallerySaver> gallery);

}  // namespace tw
