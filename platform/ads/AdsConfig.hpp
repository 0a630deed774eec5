#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace tw {

// One load's outcome in the simulated network: a fill with its revenue, or an error.
struct AdOutcome {
  bool fill = true;
  double revenue = 0.01;
  int errorCode = 0;
  std::string message;
};

// The simulated network's behaviour. Each list gives the outcomes of successive loads of that
// placement, the last one repeating; an empty list fills every time.
struct AdsConfig {
  static constexpr const char* kFileName = "ads.json";
  // A larger file is refused unread (the defaults used).
  static constexpr std::size_t kMaxFileBytes = std::size_t{1} << 20;

  double loadSeconds = 1.0;
  double adSeconds = 5.0;
  std::vector<AdOutcome> interstitial;
  std::vector<AdOutcome> rewarded;
  std::vector<AdOutcome> banner;
  bool rewardPays = true;
  bool displayFails = false;

  // Parses the JSON text; throws std::runtime_error with one line saying what is wrong.
  static AdsConfig parse(const std::string& text);
  // DIR/ads.json when it exists; a bad or too large file is reported with one line and the
  // defaults are used.
  static AdsConfig loadFromDataDir(const std::filesystem::path& dir);

  [[nodiscard]] static const AdOutcome& outcome(const std::vector<AdOutcome>& list, std::size_t loadIndex);
};

}  // namespace tw
