/*
 * Finds, creates or replaces a world's store and paces its refreshes.
 */
#include "engine/prefs/PrefsModule.hpp"

namespace tw {

PrefsStore& PrefsModule::of(World& world) {
  auto* m = world.module<PrefsModule>();
  return m ? m->store() : world.addModule<PrefsModule>().store();
}

void PrefsModule::frameStarted() {
  const auto now = wallClock_();
  if (now < nextCheck_) return;
  // Counted from now, not from the missed due time, so a long pause leads to one refresh rather
  // than a run of them.
  nextCheck_ = now + kCheckEvery;
  store_->refresh();
}

// Replacing destroys the old store, so a reference from of() must not be kept across this call.
void PrefsModule::install(World& world, std::unique_ptr<PrefsStore> store) {
  if (auto* m = world.module<PrefsModule>())
    m->store_ = std::move(store);
  else
    world.addModule<PrefsModule>(std::move(store));
}

}  // namespace tw
