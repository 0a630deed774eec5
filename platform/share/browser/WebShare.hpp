#pragma once

#include "platform/share/NativeShare.hpp"

namespace tw {

// The browser's share sheet: the Web Share API with the file, its message and title where the
// browser can share files, else the file as a download.
class WebShare final : public NativeShare {
 public:
  void Share(const ShareRequest& request) override;
};

}  // namespace tw
