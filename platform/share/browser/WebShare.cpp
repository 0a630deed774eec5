#include "platform/share/browser/WebShare.hpp"

#include <filesystem>

#include "engine/core/Log.hpp"
#include "engine/core/browser/BrowserPage.hpp"

namespace tw {

void WebShare::Share(const ShareRequest& request) {
  const std::filesystem::path file(request.path);
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) {
    Debug::LogWarning("Share: no file " + request.path);
    return;
  }
  Debug::Log("Share sheet \"" + request.title + "\": " + request.path);
  // The request names the kind ("image"); the browser needs the file's own type.
  tintwhirl_share(request.path.c_str(), file.filename().c_str(), browserFileType(file), request.message.c_str(),
                  request.title.c_str());
}

}  // namespace tw
