#pragma once

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "platform/reachability/Reachability.hpp"

namespace tw {

// One blocking 204 probe over HTTP (libcurl); the status it gives. `abort` ends it early.
int probe204(const std::string& url, double timeoutSeconds, const std::atomic<bool>* abort = nullptr);

// Runs each check on a worker thread and hands the result to the main thread through the
// world's queue: headless a fixed delay after the request (waiting for the worker if it is late),
// in a window as soon as a frame sees it, so that no frame waits for the network.
class CurlReachability final : public Reachability {
 public:
  CurlReachability(World& world, ReachabilitySettings settings);
  ~CurlReachability() override;
  CurlReachability(const CurlReachability&) = delete;
  CurlReachability& operator=(const CurlReachability&) = delete;

  void selectProbe204() override {}
  void setCheckFinishedHandler(std::function<void()> handler) override { handler_ = std::move(handler); }
  void startCheck() override;
  [[nodiscard]] int status() const override { return status_; }
  [[nodiscard]] const ReachabilitySettings& settings() const { return settings_; }

 private:
  struct Job {
    std::atomic<bool> done{false};
    std::atomic<bool> abort{false};
    int result = kNoConnection;
    std::thread thread;
  };
  void finish(const std::shared_ptr<Job>& job);
  void poll();
  void deliver(int status);

  World* world_;
  ReachabilitySettings settings_;
  std::function<void()> handler_;
  int status_ = kPending;
  std::vector<std::shared_ptr<Job>> jobs_;
  bool polling_ = false;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace tw
