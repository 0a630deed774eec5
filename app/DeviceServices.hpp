// Platform seam: the services that meet the device. Each platform installs its own connectivity
// checker, gallery and share sheet: the desktop's are in app/DesktopServices.cpp (libcurl, album
// folders, a recorded share sheet), the browser's in app/browser/BrowserServices.cpp (fetch, a
// download, the Web Share API).
#pragma once

#include "app/RunOptions.hpp"
#include "engine/core/World.hpp"

namespace tw {

void installDeviceServices(World& world, const RunOptions& options);

}  // namespace tw
