#include "platform/reachability/browser/FetchReachability.hpp"

#include <emscripten.h>

#include <unordered_map>

#include "engine/core/World.hpp"
#include "engine/core/browser/BrowserPage.hpp"

namespace tw {

namespace {

// Checks still out, by id: a checker that goes away before its answer leaves the answer to no one.
std::unordered_map<int, FetchReachability*>& checksOut() {
  static std::unordered_map<int, FetchReachability*> out;
  return out;
}
int nextCheck = 1;

}  // namespace

FetchReachability::FetchReachability(World& world, ReachabilitySettings settings)
    : world_(&world), settings_(std::move(settings)) {}

FetchReachability::~FetchReachability() {
  std::erase_if(checksOut(), [this](const auto& entry) { return entry.second == this; });
}

void FetchReachability::startCheck() {
  beginCheck();
  const int id = nextCheck++;
  checksOut()[id] = this;
  tintwhirl_probe(id, settings_.url.c_str(), settings_.timeoutSeconds);
}

void FetchReachability::answer(int id, int status) {
  const auto it = checksOut().find(id);
  if (it == checksOut().end()) return;
  FetchReachability* self = it->second;
  checksOut().erase(it);
  // In the frame, as every other callback of the app arrives.
  self->world_->post([self, alive = std::weak_ptr<bool>(self->alive_), status] {
    if (alive.lock()) self->finishCheck(status);
  });
}

}  // namespace tw

extern "C" EMSCRIPTEN_KEEPALIVE void tintwhirl_probe_answer(int id, int status) {
  tw::FetchReachability::answer(id, status);
}
