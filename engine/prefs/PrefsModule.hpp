#pragma once

#include <chrono>
#include <functional>
#include <memory>

#include "engine/core/World.hpp"
#include "engine/prefs/PrefsStore.hpp"

namespace tw {

// Holds a world's persisted store, so that the core knows nothing of stores: the application
// opens the store on disk and installs it; a world without one gets an in-memory store the
// first time something reads or writes a key.
class PrefsModule final : public WorldModule {
 public:
  using WallClock = std::function<std::chrono::steady_clock::time_point()>;
  // How often, in wall time, the store looks for writes by another process (the prefs tool): a
  // look takes file locks, too dear for every frame of a run hundreds of times faster than real
  // time, and this often such a write still shows within a quarter of a second.
  static constexpr std::chrono::milliseconds kCheckEvery{100};

  explicit PrefsModule(std::unique_ptr<PrefsStore> store = std::make_unique<MemoryPrefsStore>())
      : store_(std::move(store)) {}

  [[nodiscard]] PrefsStore& store() noexcept { return *store_; }
  // At the start of the first frame, then of the first frame after each kCheckEvery, so that a
  // write by another process is seen by that frame's reads.
  void frameStarted() override;
  // The clock that paces the checks (a test's own).
  void setWallClock(WallClock clock) { wallClock_ = std::move(clock); }

  // The world's store (an in-memory one until a store is installed).
  static PrefsStore& of(World& world);
  // Makes `store` the world's store, replacing any earlier one.
  static void install(World& world, std::unique_ptr<PrefsStore> store);

 private:
  std::unique_ptr<PrefsStore> store_;
  WallClock wallClock_ = [] { return std::chrono::steady_clock::now(); };
  std::chrono::steady_clock::time_point nextCheck_ = std::chrono::steady_clock::time_point::min();
};

}  // namespace tw
