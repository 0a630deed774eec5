#pragma once

namespace tw {

// The store pages the share texts and the link button point at (listed in the README).
struct StoreLinks {
  static constexpr const char* kIos = "https://apps.apple.com/app/tintwhirl/id6450000001";
  static constexpr const char* kAndroid = "https://play.google.com/store/apps/details?id=com.tintwhirl.app";
  // The link button's page: another app of ours.
  static constexpr const char* kMoreApps = "https://play.google.com/store/apps/details?id=com.tintwhirl.marbles";
};

}  // namespace tw
