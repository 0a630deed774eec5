#include "platform/gallery/browser/DownloadGallery.hpp"

#include <system_error>

#include "engine/core/browser/BrowserPage.hpp"

namespace tw {

FileWriteResult DownloadGallery::SaveImageToGallery(const std::filesystem::path& existingFile,
                                                    const std::string& /*album*/, const std::string& fileName) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(existingFile, ec))
    return {"download: no picture " + existingFile.string() + (ec ? ": " + ec.message() : std::string())};
  // The browser takes the name as a suggestion and makes it safe for the user's folder.
  tintwhirl_download(existingFile.c_str(), fileName.c_str(), browserFileType(existingFile));
  return {};
}

}  // namespace tw
