/*
 * Installs the desktop's connectivity checker, gallery and share sheet; the gallery works on the
 * pictures directory, the share sheet on the data directory, and the headless setting goes to the
 * checker and the share sheet.
 */
#include "app/DeviceServices.hpp"
#include "platform/gallery/GallerySaver.hpp"
#include "platform/reachability/CurlReachability.hpp"
#include "platform/share/NativeShare.hpp"

namespace tw {

void installDeviceServices(World& world, const RunOptions& options) {
  installReachability(world,
                      std::make_unique<CurlReachability>(
                          world, ReachabilitySettings{options.probeUrl, options.probeTimeout, options.headless}));
  installGallery(world, std::make_unique<FolderGallery>(options.paths.picturesDir));
  installShare(world, std::make_unique<RecordingShare>(world, options.paths.dataDir, options.headless));
}

}  // namespace tw
