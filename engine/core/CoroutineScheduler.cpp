#include "engine/core/CoroutineScheduler.hpp"

#include <algorithm>
#include <exception>

#include "engine/core/Assert.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Time.hpp"

namespace tw {

namespace detail {
struct RoutineRecord {
  std::uint64_t id = 0;
  Coroutine::Handle handle;
  Ref<Component> owner;
  CoroutineScheduler* scheduler = nullptr;
  WaitKind kind = WaitKind::Frame;
  std::int64_t resumeFrame = 0;
  double resumeTime = 0.0;
  std::uint64_t seq = 0;
  bool running = false;
  bool finished = false;
};

void suspendRoutine(Coroutine::Handle h, WaitKind kind, float seconds) {
  RoutineRecord* r = h.promise().record;
  TW_ASSERT(r, "a routine awaited before it was started with StartCoroutine");
  r->scheduler->suspend(h, kind, seconds);
}
}  // namespace detail

CoroutineScheduler::CoroutineScheduler(const TimeState& time, const double& scaledClock)
    : time_(time), scaledClock_(scaledClock) {}

CoroutineScheduler::~CoroutineScheduler() { destroyAll(); }

CoroutineId CoroutineScheduler::start(Component& owner, Coroutine::Handle h) {
  auto rec = std::make_unique<detail::RoutineRecord>();
  rec->id = nextId_++;
  rec->handle = h;
  rec->owner = &owner;
  rec->scheduler = this;
  h.promise().record = rec.get();
  detail::RoutineRecord* r = rec.get();
  routines_.push_back(std::move(rec));
  const CoroutineId id{r->id};
  r->running = true;
  h.resume();
  r->running = false;
  if (h.done() || r->finished) sweep();  // `r` may be gone after this
  return id;
}

void CoroutineScheduler::suspend(Coroutine::Handle h, detail::WaitKind kind, float seconds) {
  detail::RoutineRecord* r = h.promise().record;
  r->kind = kind;
  r->resumeFrame = time_.frameCount + 1;
  r->resumeTime = scaledClock_ + std::max(seconds, 0.0f);
  r->seq = ++sequence_;
}

// Ends finished routines (logging what one threw) and drops their records outside the pass.
void CoroutineScheduler::sweep() {
  for (auto& r : routines_) {
    if (r->running || !r->handle) continue;
    if (r->handle.done() || r->finished) {
      if (auto err = r->handle.promise().error) {
        try {
          std::rethrow_exception(err);
        } catch (const std::exception& e) {
          Debug::LogError(e.what());
        } catch (...) {
          Debug::LogError("unknown exception in a routine");
        }
      }
      r->handle.destroy();
      r->handle = {};
      r->finished = true;
    }
  }
  if (!inPass_) dropFinished();
}

// A running routine (one that stops itself) is freed once it suspends; the others at once.
void CoroutineScheduler::cancel(detail::RoutineRecord& r) {
  if (r.finished) return;
  r.finished = true;
  if (!r.running && r.handle) {
    r.handle.destroy();
    r.handle = {};
  }
}

void CoroutineScheduler::stop(CoroutineId id) {
  for (auto& r : routines_)
    if (r->id == id.value) cancel(*r);
}

void CoroutineScheduler::stopAll(const Component& owner) {
  for (auto& r : routines_)
    if (r->owner.raw() == &owner) cancel(*r);
}

void CoroutineScheduler::runDue() {
  const double now = scaledClock_;
  std::vector<detail::RoutineRecord*> due;
  for (auto& r : routines_) {
    if (r->finished || r->running || !r->handle) continue;
    const bool ready = r->kind == detail::WaitKind::Frame
                           ? time_.frameCount >= r->resumeFrame
                           : (r->resumeTime <= now + 1e-9 && time_.frameCount >= r->resumeFrame);
    if (ready) due.push_back(r.get());
  }
  if (due.empty()) return;
  std::stable_sort(due.begin(), due.end(), [](auto* a, auto* b) { return a->seq < b->seq; });
  // Records are owned by routines_ and only erased in sweep below, so the pointers hold
  // (a routine started and finished inside a step leaves its record until then).
  inPass_ = true;
  for (detail::RoutineRecord* r : due) {
    if (r->finished || !r->handle) continue;
    r->running = true;
    r->handle.resume();
    r->running = false;
    if (r->handle.done()) r->finished = true;
  }
  inPass_ = false;
  sweep();
}

void CoroutineScheduler::dropFinished() {
  std::erase_if(routines_, [](const auto& r) { return r->finished && !r->running; });
}

void CoroutineScheduler::destroyAll() {
  for (auto& r : routines_)
    if (r->handle) r->handle.destroy();
  routines_.clear();
}

}  // namespace tw
