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
  // Finished records are kept for the next routine: starting one then costs no allocation.
  std::unique_ptr<detail::RoutineRecord> rec;
  if (spare_.empty()) {
    rec = std::make_unique<detail::RoutineRecord>();
  } else {
    rec = std::move(spare_.back());
    spare_.pop_back();
    *rec = detail::RoutineRecord{};
  }
  ++owner.routineCount_;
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
      markFinished(*r);
    }
  }
  if (!inPass_) dropFinished();
}

// A running routine (one that stops itself) is freed once it suspends; the others at once.
void CoroutineScheduler::cancel(detail::RoutineRecord& r) {
  if (r.finished) return;
  markFinished(r);
  if (!r.running && r.handle) {
    r.handle.destroy();
    r.handle = {};
  }
}

void CoroutineScheduler::stop(CoroutineId id) {
  for (auto& r : routines_)
    if (r->id == id.value) cancel(*r);
}

void CoroutineScheduler::markFinished(detail::RoutineRecord& r) {
  if (r.finished) return;
  r.finished = true;
  if (Component* owner = r.owner.get()) --owner->routineCount_;
}

void CoroutineScheduler::stopAll(const Component& owner) {
  // Most components never run one, and the walk ends with the component's last routine.
  for (auto& r : routines_) {
    if (owner.routineCount_ == 0) return;
    if (r->owner.raw() == &owner) cancel(*r);
  }
}

void CoroutineScheduler::runDue() {
  const double now = scaledClock_;
  std::vector<detail::RoutineRecord*>& due = due_;
  due.clear();
  for (auto& r : routines_) {
    if (r->finished || r->running || !r->handle) continue;
    const bool ready = r->kind == detail::WaitKind::Frame
                           ? time_.frameCount >= r->resumeFrame
                           : (r->resumeTime <= now + 1e-9 && time_.frameCount >= r->resumeFrame);
    if (ready) due.push_back(r.get());
  }
  if (due.empty()) return;
  // Sequence numbers are unique, so a plain sort keeps the order and, unlike a stable one, needs
  // no buffer from the heap.
  std::sort(due.begin(), due.end(), [](auto* a, auto* b) { return a->seq < b->seq; });
  // Records are owned by routines_ and only erased in sweep below, so the pointers hold
  // (a routine started and finished inside a step leaves its record until then).
  inPass_ = true;
  for (detail::RoutineRecord* r : due) {
    if (r->finished || !r->handle) continue;
    r->running = true;
    r->handle.resume();
    r->running = false;
    if (r->handle.done()) markFinished(*r);
  }
  inPass_ = false;
  sweep();
}

void CoroutineScheduler::dropFinished() {
  auto keep = routines_.begin();
  for (auto it = routines_.begin(); it != routines_.end(); ++it) {
    if ((*it)->finished && !(*it)->running) {
      spare_.push_back(std::move(*it));
    } else {
      if (keep != it) *keep = std::move(*it);
      ++keep;
    }
  }
  routines_.erase(keep, routines_.end());
}

void CoroutineScheduler::destroyAll() {
  for (auto& r : routines_)
    if (r->handle) r->handle.destroy();
  routines_.clear();
}

}  // namespace tw
