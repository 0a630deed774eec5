#pragma once

#include <memory>

#include "engine/core/World.hpp"
#include "engine/prefs/PrefsStore.hpp"

namespace tw {

// Holds a world's persisted store, so that the core knows nothing of stores: the application
// opens the store on disk and installs it; a world without one gets an in-memory store the
// first time something reads or writes a key.
class PrefsModule final : public WorldModule {
 public:
  explicit PrefsModule(std::unique_ptr<PrefsStore> store = std::make_unique<MemoryPrefsStore>())
      : store_(std::move(store)) {}

  [[nodiscard]] PrefsStore& store() noexcept { return *store_; }
  // Once a frame, so that a write by another process is seen by the next frame's reads.
  void frameStarted() override { store_->refresh(); }

  // The world's store (an in-memory one until a store is installed).
  static PrefsStore& of(World& world);
  // Makes `store` the world's store, replacing any earlier one.
  static void install(World& world, std::unique_ptr<PrefsStore> store);

 private:
  std::unique_ptr<PrefsStore> store_;
};

}  // namespace tw
