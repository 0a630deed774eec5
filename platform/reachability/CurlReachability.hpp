#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/OpenedApi.hpp"
#include "platform/reachability/ProbeReachability.hpp"

namespace tw {

// Runs each check on a worker thread and hands the result to the main thread through the
// world's queue: headless a fixed delay after the request (waiting for the worker if it is late),
// in a window as soon as a frame sees it, so that no frame waits for the network. The probe is a
// 204 request through libcurl, opened (the first of `libraryNames` that loads) on the first check
// that asks a server; without it every check reports no connection.
class CurlReachability final : public ProbeReachability {
 public:
  static inline const std::vector<std::string> kLibraryNames = {"libcurl.so.4", "libcurl-gnutls.so.4"};

  CurlReachability(World& world, ReachabilitySettings settings, std::vector<std::string> libraryNames = kLibraryNames);
  ~CurlReachability() override;
  CurlReachability(const CurlReachability&) = delete;
  CurlReachability& operator=(const CurlReachability&) = delete;

  void startCheck() override;
  [[nodiscard]] const ReachabilitySettings& settings() const { return settings_; }

 private:
  struct Job {
    std::atomic<bool> done{false};
    std::atomic<bool> abort{false};
    int result = kNoConnection;
    std::thread thread;
  };
  struct Curl;
  const Curl* curl();
  void finish(const std::shared_ptr<Job>& job);
  void poll();

  World* world_;
  ReachabilitySettings settings_;
  std::vector<std::string> libraryNames_;
  std::vector<std::shared_ptr<Job>> jobs_;
  bool polling_ = false;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace tw
