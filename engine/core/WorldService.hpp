#pragma once

#include <memory>
#include <string>

#include "engine/core/Assert.hpp"
#include "engine/core/World.hpp"

namespace tw {

// Holds one service of a world that the platform provides (the ad network, the analytics, the
// gallery, ...). The app makes each service at start-up with the paths it is to use and installs
// it; nothing makes one on first use, so a world that reaches a service it was never given is a
// set-up step left out, caught here rather than papered over with a service on some other path.
template <class Service>
class WorldService final : public WorldModule {
 public:
  // Makes `service` the world's, replacing any earlier one.
  static void install(World& world, std::unique_ptr<Service> service) {
    TW_ASSERT(service != nullptr, "a null service installed");
    auto* m = world.module<WorldService>();
    if (!m) m = &world.addModule<WorldService>();
    m->service_ = std::move(service);
  }

  // The installed service; `what` names it and its install function in the assertion.
  [[nodiscard]] static Service& of(World& world, const char* what) {
    auto* m = world.module<WorldService>();
    TW_ASSERT(m != nullptr, std::string("no ") + what + " installed in this world");
    return *m->service_;
  }

 private:
  std::unique_ptr<Service> service_;
};

}  // namespace tw
