/*
 * Saves a picture by copying it into a folder named after the album under the pictures directory.
 * Both names are checked before any folder is made, and a refused name or failed step comes back
 * as text in the result.
 */
#include "platform/gallery/GallerySaver.hpp"

#include <system_error>

#include "engine/core/WorldService.hpp"
#include "engine/files/WholeFile.hpp"

namespace tw {

namespace {

// One path component: a name from outside must not climb out of the album.
bool plainName(const std::string& s) {
  // The backslash is refused as well because it separates paths on Windows; a NUL would cut the
  // name short in C-string calls.
  return !s.empty() && s != "." && s != ".." && s.find('/') == std::string::npos && s.find('\\') == std::string::npos &&
         s.find('\0') == std::string::npos;
}

}  // namespace

FileWriteResult FolderGallery::SaveImageToGallery(const std::filesystem::path& existingFile, const std::string& album,
                                                  const std::string& fileName) {
  if (!plainName(album) || !plainName(fileName)) return {"refused album '" + album + "' / file '" + fileName + "'"};
  const std::filesystem::path folder = dir_ / album;
  std::error_code ec;
  // An album folder that already exists is not an error here.
  std::filesystem::create_directories(folder, ec);
  if (ec) return {"cannot make " + folder.string() + ": " + ec.message()};
  return copyFileWhole(existingFile, folder / fileName);
}

GallerySaver& galleryOf(World& world) { return WorldService<GallerySaver>::of(world, "gallery (installGallery)"); }

void installGallery(World& world, std::unique_ptr<GallerySaver> gallery) {
  WorldService<GallerySaver>::install(world, std::move(gallery));
}

}  // namespace tw
