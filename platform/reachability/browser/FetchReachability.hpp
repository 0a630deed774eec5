#pragma once

#include <memory>

#include "platform/reachability/ProbeReachability.hpp"

namespace tw {

// The browser's connectivity check: each check is one fetch by the page (tintwhirl_probe), whose
// answer comes back between frames and reaches the handler in the next frame, through the world's
// queue. Without a probe URL it asks the page's own server (a public 204 endpoint is on another
// origin, which a page may only ask when it allows it); a probe on another origin must answer
// with Access-Control-Allow-Origin.
class FetchReachability final : public ProbeReachability {
 public:
  FetchReachability(World& world, ReachabilitySettings settings);
  ~FetchReachability() override;
  FetchReachability(const FetchReachability&) = delete;
  FetchReachability& operator=(const FetchReachability&) = delete;

  void startCheck() override;

  // The page's answer to check `id` (tintwhirl_probe_answer).
  static void answer(int id, int status);

 private:
  World* world_;
  ReachabilitySettings settings_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace tw
