#include "platform/gallery/browser/DownloadGallery.hpp"

#include <system_error>

#include "engine/core/Log.hpp"
#include "engine/core/browser/BrowserPage.hpp"

namespace tw {

void DownloadGallery::SaveImageToGallery(const std::filesystem::path& existingFile, const std::string& album,
                                         const std::string& fileName) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(existingFile, ec)) {
    Debug::LogWarning("Gallery: no picture " + existingFile.string() + " to save to " + album);
    return;
  }
  // The browser takes the name as a suggestion and makes it safe for the user's folder.
  tintwhirl_download(existingFile.c_str(), fileName.c_str(), browserFileType(existingFile));
  Debug::Log("Gallery: " + fileName + " offered as a download");
}

}  // namespace tw
