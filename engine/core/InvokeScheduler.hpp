#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.hpp"

namespace tw {

class Component;
class World;

// Delayed and repeated calls by method name (Invoke, InvokeRepeating), due on the world's scaled
// clock; calls due in the same pass run in order of due time, then of scheduling.
class InvokeScheduler {
 public:
  explicit InvokeScheduler(World& world);
  InvokeScheduler(const InvokeScheduler&) = delete;
  InvokeScheduler& operator=(const InvokeScheduler&) = delete;
  ~InvokeScheduler();

  // `rate` negative: once. Logs and ignores an unknown method or a rate that is not positive.
  void schedule(Component& c, std::string method, double due, float rate);
  // An empty method cancels every call on `c`.
  void cancel(const Component& c, std::string_view method);
  [[nodiscard]] bool isInvoking(const Component& c, std::string_view method) const;
  // Runs the calls due at `now`, each guarded like a callback.
  void runDue(double now);
  // Drops cancelled calls and those whose target is gone.
  void prune();

 private:
  struct Invocation;

  World& world_;
  std::vector<std::unique_ptr<Invocation>> invocations_;
  std::uint64_t sequence_ = 0;
};

}  // namespace tw
