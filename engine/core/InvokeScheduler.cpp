/*
 * Keeps named calls on components in one list and runs those that are due. schedule adds entries,
 * cancel only marks them, and runDue and prune are what erase them. Because entries live on the
 * heap and stay put during a pass, a callee may schedule or cancel while runDue holds pointers to
 * them; prune must not run inside a pass.
 */
#include "engine/core/InvokeScheduler.hpp"

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/core/Component.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/World.hpp"

namespace tw {

struct InvokeScheduler::Invocation {
  Ref<Component> target;
  std::string method;
  double due = 0.0;
  float rate = -1.0f;  // negative: once
  std::uint64_t seq = 0;
  bool cancelled = false;
};

InvokeScheduler::InvokeScheduler(World& world) : world_(world) {}
InvokeScheduler::~InvokeScheduler() = default;

void InvokeScheduler::schedule(Component& c, std::string method, double due, float rate) {
  if (!c.findInvokable(method)) {
    Debug::LogError("Trying to Invoke method: " + typeNameOf(typeid(c)) + "." + method + " couldn't be called.");
    return;
  }
  if (rate == 0.0f || (rate > 0.0f && !std::isfinite(rate))) {
    Debug::LogError("InvokeRepeating: the repeat rate of " + method + " must be positive.");
    return;
  }
  auto inv = std::make_unique<Invocation>();
  inv->target = &c;
  inv->method = std::move(method);
  inv->due = due;
  inv->rate = rate;
  inv->seq = ++sequence_;
  invocations_.push_back(std::move(inv));
}

// Compares addresses through raw(), so calls still match once handles to `c` read as missing.
void InvokeScheduler::cancel(const Component& c, std::string_view method) {
  for (auto& inv : invocations_)
    if (inv->target.raw() == &c && (method.empty() || inv->method == method)) inv->cancelled = true;
}

bool InvokeScheduler::isInvoking(const Component& c, std::string_view method) const {
  for (const auto& inv : invocations_)
    if (!inv->cancelled && inv->target.raw() == &c && (method.empty() || inv->method == method)) return true;
  return false;
}

void InvokeScheduler::runDue(double now) {
  // Collected up front: a call scheduled by a callee waits for the next pass even if it is already
  // due.
  std::vector<Invocation*> due;
  for (auto& inv : invocations_)
    if (!inv->cancelled && inv->due <= now + 1e-9) due.push_back(inv.get());
  if (due.empty()) return;
  std::stable_sort(due.begin(), due.end(), [](const Invocation* a, const Invocation* b) {
    return a->due != b->due ? a->due < b->due : a->seq < b->seq;
  });
  for (Invocation* inv : due) {
    if (inv->cancelled) continue;  // cancelled by an earlier call in this pass
    Component* target = inv->target.get();
    if (!target) {
      inv->cancelled = true;
      continue;
    }
    // Settled before the call, so a callee's own cancel sticks. A repeat advances one step per
    // pass: due 1.0, rate 0.5, now 2.2 runs once and leaves 1.5, still due next pass.
    if (inv->rate > 0.0f)
      inv->due += inv->rate;
    else
      inv->cancelled = true;
    const std::function<void()>* fn = target->findInvokable(inv->method);
    if (fn) {
      const std::function<void()> call = *fn;  // the callee may re-register or be destroyed
      world_.guarded([&] { call(); });
    }
  }
  std::erase_if(invocations_, [](const auto& i) { return i->cancelled; });
}

void InvokeScheduler::prune() {
  std::erase_if(invocations_, [](const auto& inv) { return inv->cancelled || !inv->target; });
}

}  // namespace tw
