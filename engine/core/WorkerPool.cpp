/*
 * Hands one job at a time to a set of threads made once and waits until they are through with it.
 * run publishes the job's address, a new job number and the count of workers under the mutex,
 * wakes the threads and does share 0 itself. Each worker loops in work, sleeping until the job
 * number moves, and call catches what a share throws so that run can throw the first failure
 * again.
 */
#include "engine/core/WorkerPool.hpp"

#include <algorithm>
#include <system_error>
#include <utility>

#include "engine/core/SpinWait.hpp"

namespace tw {

WorkerPool::WorkerPool(int workers) {
  workers_.reserve(static_cast<std::size_t>(std::max(workers, 0)));
  try {
    for (int i = 1; i <= workers; ++i) workers_.emplace_back([this, i] { work(i); });
  } catch (const std::system_error&) {
    // Fewer threads draw the same: the work is shared out between those there are.
  }
}

WorkerPool::~WorkerPool() {
  {
    const std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  started_.notify_all();
  for (std::thread& t : workers_) t.join();
}

int WorkerPool::machineThreads() noexcept {
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
  return 1;
#else
  return std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
#endif
}

void WorkerPool::run(const std::function<void(int thread)>& job) {
  if (workers_.empty()) {
    job(0);
    return;
  }
  {
    const std::lock_guard lock(mutex_);
    job_ = &job;
    ++jobsStarted_;
    busy_ = static_cast<int>(workers_.size());
    failure_ = nullptr;
  }
  started_.notify_all();
  call(0, job);
  // The workers mostly end their share within microseconds of the caller; a job that runs on
  // is waited for asleep.
  spinUntil([this] { return busy_.load(std::memory_order_acquire) == 0; }, std::chrono::microseconds(50));
  std::exception_ptr failure;
  {
    // Needed even when the spin already saw zero: the last worker lowers the count and notifies
    // while holding the mutex, so locking it here waits until that worker is done with the shared
    // state.
    std::unique_lock lock(mutex_);
    finished_.wait(lock, [this] { return busy_ == 0; });
    job_ = nullptr;
    failure = std::exchange(failure_, nullptr);
  }
  if (failure) std::rethrow_exception(failure);
}

void WorkerPool::work(int thread) {
  std::uint64_t taken = 0;
  for (;;) {
    const std::function<void(int)>* job = nullptr;
    {
      std::unique_lock lock(mutex_);
      started_.wait(lock, [&] { return stopping_ || jobsStarted_ != taken; });
      if (stopping_) return;
      // The number tells jobs apart where the pointer could not, as two runs may pass the same
      // function object.
      taken = jobsStarted_;
      job = job_;
    }
    call(thread, *job);
    const std::lock_guard lock(mutex_);
    if (--busy_ == 0) finished_.notify_one();
  }
}

void WorkerPool::call(int thread, const std::function<void(int)>& job) {
  try {
    job(thread);
  } catch (...) {
    const std::lock_guard lock(mutex_);
    if (!failure_) failure_ = std::current_exception();
  }
}

}  // namespace tw
