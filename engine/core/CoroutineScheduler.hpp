#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Coroutine.hpp"

namespace tw {

class Component;
struct TimeState;

// The started routines of one world: resumes each when its wait is over (the next frame, or a
// number of seconds of scaled time), in the order they suspended, and ends them when they finish,
// are stopped, or their owner goes.
class CoroutineScheduler {
 public:
  // Reads the frame count and the scaled clock (kept in double by the world) when it runs.
  CoroutineScheduler(const TimeState& time, const double& scaledClock);
  CoroutineScheduler(const CoroutineScheduler&) = delete;
  CoroutineScheduler& operator=(const CoroutineScheduler&) = delete;
  ~CoroutineScheduler();

  // Runs the routine's first step at once; the caller has checked that `owner` may run one.
  CoroutineId start(Component& owner, Coroutine::Handle h);
  void suspend(Coroutine::Handle h, detail::WaitKind kind, float seconds);
  void stop(CoroutineId id);
  void stopAll(const Component& owner);
  // Resumes the routines whose wait is over.
  void runDue();
  // Frees the records of finished routines (after the frame's destruction step).
  void dropFinished();
  // Frees every routine without running it further: the world is ending.
  void destroyAll();
  [[nodiscard]] std::size_t pendingCount() const { return routines_.size(); }

 private:
  void sweep();
  void cancel(detail::RoutineRecord& r);
  void markFinished(detail::RoutineRecord& r);

  const TimeState& time_;
  const double& scaledClock_;
  std::vector<std::unique_ptr<detail::RoutineRecord>> routines_;
  std::vector<std::unique_ptr<detail::RoutineRecord>> spare_;  // finished records, reused
  std::vector<detail::RoutineRecord*> due_;                    // runDue's list, kept between frames
  std::uint64_t nextId_ = 1;
  std::uint64_t sequence_ = 0;
  bool inPass_ = false;  // runDue holds record pointers: finished records wait
};

}  // namespace tw
