#include "platform/gallery/GallerySaver.hpp"

#include <system_error>

#include "engine/core/Log.hpp"
#include "engine/core/WorldService.hpp"

namespace tw {

namespace {

// One path component: a name from outside must not climb out of the album.
bool plainName(const std::string& s) {
  return !s.empty() && s != "." && s != ".." && s.find('/') == std::string::npos && s.find('\\') == std::string::npos &&
         s.find('\0') == std::string::npos;
}

}  // namespace

void FolderGallery::SaveImageToGallery(const std::filesystem::path& existingFile, const std::string& album,
                                       const std::string& fileName) {
  if (!plainName(album) || !plainName(fileName)) {
    Debug::LogWarning("Gallery: refused album '" + album + "' / file '" + fileName + "'");
    return;
  }
  std::error_code ec;
  const std::filesystem::path folder = dir_ / album;
  std::filesystem::create_directories(folder, ec);
  // Copy beside the target, then rename: the album never shows a half-written picture.
  const std::filesystem::path target = folder / fileName;
  const std::filesystem::path part = folder / (fileName + ".part");
  if (!ec) std::filesystem::copy_file(existingFile, part, std::filesystem::copy_options::overwrite_existing, ec);
  if (!ec) std::filesystem::rename(part, target, ec);
  if (ec) {
    std::filesystem::remove(part, ec);
    Debug::LogWarning("Gallery: could not copy " + existingFile.string() + " to " + target.string());
  }
}

GallerySaver& galleryOf(World& world) { return WorldService<GallerySaver>::of(world, "gallery (installGallery)"); }

void installGallery(World& world, std::unique_ptr<GallerySaver> gallery) {
  WorldService<GallerySaver>::install(world, std::move(gallery));
}

}  // namespace tw
