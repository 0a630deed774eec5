/*
 * Gives the world the browser's reachability, gallery and share services, and sends its link
 * opening to the page.
 */
#include "app/DeviceServices.hpp"
#include "engine/core/browser/BrowserPage.hpp"
#include "platform/gallery/browser/DownloadGallery.hpp"
#include "platform/reachability/browser/FetchReachability.hpp"
#include "platform/share/browser/WebShare.hpp"

namespace tw {

void installDeviceServices(World& world, const RunOptions& options) {
  installReachability(world, std::make_unique<FetchReachability>(
                                 world, ReachabilitySettings{options.probeUrl, options.probeTimeout, false}));
  installGallery(world, std::make_unique<DownloadGallery>());
  installShare(world, std::make_unique<WebShare>());
  // The lambda captures nothing, so it depends on neither world nor options staying alive.
  world.application().openUrl = [](const std::string& url) { tintwhirl_open_url(url.c_str()); };
}

}  // namespace tw
