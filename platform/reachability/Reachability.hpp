// Platform interface: internet reachability. A platform provides a Reachability whose check asks a
// URL for an empty 204 answer within a time-out, without holding up frames, and reports the status
// through the finished handler on the main thread. Here CurlReachability (libcurl on a thread).
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace tw {

class World;

// The internet-reachability checker as the app uses it. Status of the last check: 0 pending,
// 1 no connection (no name, no connection, time-out or an error answer), 2 walled garden (an
// answer that is not an empty 204), 3 connected.
class Reachability {
 public:
  static constexpr int kPending = 0;
  static constexpr int kNoConnection = 1;
  static constexpr int kWalledGarden = 2;
  static constexpr int kConnected = 3;

  virtual ~Reachability() = default;
  // The 204 probe: a request that a reachable internet answers with an empty 204.
  virtual void selectProbe204() = 0;
  // Called on the main thread each time a check ends (one handler; setting replaces it).
  virtual void setCheckFinishedHandler(std::function<void()> handler) = 0;
  virtual void startCheck() = 0;
  [[nodiscard]] virtual int status() const = 0;
};

// Where and how long the probe asks. Without a URL a headless run sends nothing and reports no
// connection, so that tests and simulations never reach past this machine on their own.
struct ReachabilitySettings {
  static constexpr const char* kPublicProbeUrl = "http://connectivitycheck.gstatic.com/generate_204";
  std::string url;  // empty: the public probe in a window, nothing headless
  double timeoutSeconds = 10.0;
  bool headless = true;
  // Headless answers arrive this long after the request (game time), whatever the network does.
  double headlessAnswerDelay = 0.5;
};

// The world's checker, as the app installed it.
Reachability& reachabilityOf(World& world);
void installReachability(World& world, std::unique_ptr<Reachability> reachability);

}  // namespace tw
