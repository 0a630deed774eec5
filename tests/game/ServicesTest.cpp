// The platform services the game reaches are installed by the app, each on its paths: a world that
// was given none refuses every one with an assertion instead of making one on some other path.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>

#include "engine/core/World.hpp"
#include "platform/ads/AdMediation.hpp"
#include "platform/analytics/GameAnalytics.hpp"
#include "platform/android/AndroidBridge.hpp"
#include "platform/gallery/GallerySaver.hpp"
#include "platform/notifications/LocalNotifications.hpp"
#include "platform/painting/PageStore.hpp"
#include "platform/reachability/Reachability.hpp"
#include "platform/share/NativeShare.hpp"

namespace tw {
namespace {

TEST(Services, AWorldWithoutAServiceRefusesItWithAnAssertionNamingItsInstall) {
  World bare;
  const std::pair<const char*, std::function<void()>> reaches[] = {
      {"installAds", [&] { (void)adsOf(bare); }},
      {"installAnalytics", [&] { (void)analyticsOf(bare); }},
      {"installNotifications", [&] { (void)notificationsOf(bare); }},
      {"installReachability", [&] { (void)reachabilityOf(bare); }},
      {"installGallery", [&] { (void)galleryOf(bare); }},
      {"installShare", [&] { (void)shareOf(bare); }},
      {"installAndroidBridge", [&] { (void)androidBridgeOf(bare); }},
      {"installPageStore", [&] { (void)pageStoreOf(bare); }},
  };
  for (const auto& [install, reach] : reaches) {
#ifdef NDEBUG
    try {
      reach();
      ADD_FAILURE() << install << ": the service was reached without being installed";
    } catch (const std::logic_error& e) {
      EXPECT_NE(std::string(e.what()).find(install), std::string::npos) << e.what();
    }
#else
    EXPECT_DEATH(reach(), install);
#endif
  }
}

}  // namespace
}  // namespace tw
