#pragma once

#include <functional>

#include "platform/reachability/Reachability.hpp"

namespace tw {

// What every checker of this platform layer shares: the 204 probe is the only one there is, the
// status of the last check, and the one handler told on the main thread when a check ends. A
// checker starts a check with `beginCheck` and ends it with `finishCheck`.
class ProbeReachability : public Reachability {
 public:
  void selectProbe204() override {}
  void setCheckFinishedHandler(std::function<void()> handler) override { handler_ = std::move(handler); }
  [[nodiscard]] int status() const override { return status_; }

 protected:
  void beginCheck() { status_ = kPending; }
  // Sets the status and calls the handler; on the main thread.
  void finishCheck(int status);

 private:
  std::function<void()> handler_;
  int status_ = kPending;
};

}  // namespace tw
