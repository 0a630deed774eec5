// libFuzzer entry for the simulated ad network's settings: each input is the text of an ads.json.
// A refusal (an exception, which the app turns into one line and the defaults) is the answer to a
// bad file; a crash or a sanitizer report is a finding. A config that is taken must give an
// outcome for every load, as the network asks for one.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>

#include "platform/ads/AdsConfig.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  tw::AdsConfig config;
  try {
    config = tw::AdsConfig::parse(std::string(reinterpret_cast<const char*>(data), size));
  } catch (const std::exception&) {
    return 0;  // refused
  }
  for (const auto* list : {&config.interstitial, &config.rewarded, &config.banner})
    for (const std::size_t load : {std::size_t{0}, list->size(), std::size_t{1} << 40})
      (void)tw::AdsConfig::outcome(*list, load);
  return 0;
}
