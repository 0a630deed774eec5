#pragma once

#include "platform/gallery/GallerySaver.hpp"

namespace tw {

// The browser's gallery: a picture saved to it is offered as a download under its file name (the
// album has no place in a browser's downloads). The answer is that the page offered it: what the
// user does with the download is theirs.
class DownloadGallery final : public GallerySaver {
 public:
  [[nodiscard]] FileWriteResult SaveImageToGallery(const std::filesystem::path& existingFile, const std::string& album,
                                                   const std::string& fileName) override;
};

}  // namespace tw
