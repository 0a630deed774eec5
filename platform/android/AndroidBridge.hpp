// Platform seam: the bridge to Java classes that the direct share uses. A platform provides the
// classes, static fields and calls of AndroidJavaObject.hpp (intents, files, URIs, the current
// activity) and starts the chooser they ask for. Here every call is recorded in order and a started
// chooser opens the share sheet.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tw {

class World;

// What the desktop bridge records and where a started chooser goes.
class AndroidBridge {
 public:
  // The engine's Android player class, whose static "currentActivity" is the app's activity.
  static constexpr const char* kPlayerClass = "tw.engine.AndroidPlayer";

  // What a started chooser asks the share sheet to show.
  struct Chooser {
    std::string path, type, message, title;
  };

  explicit AndroidBridge(std::filesystem::path dataDir) : dataDir_(std::move(dataDir)) {}

  // Every class touched, constant read and call made, in order.
  [[nodiscard]] const std::vector<std::string>& calls() const noexcept { return calls_; }
  void record(std::string line);
  int nextId() { return ++ids_; }
  // A chooser was started from the activity: one JSON line of the calls so far in
  // DIR/shares.jsonl, then the handler (the share sheet).
  void chooserStarted(const Chooser& c);
  void setChooserHandler(std::function<void(const Chooser&)> h) { handler_ = std::move(h); }

 private:
  std::filesystem::path dataDir_;
  std::vector<std::string> calls_;
  std::size_t recorded_ = 0;  // calls already written to shares.jsonl
  int ids_ = 0;
  std::function<void(const Chooser&)> handler_;
};

// The world's bridge, as the app installed it (on the data directory).
AndroidBridge& androidBridgeOf(World& world);
void installAndroidBridge(World& world, std::unique_ptr<AndroidBridge> bridge);

}  // namespace tw
