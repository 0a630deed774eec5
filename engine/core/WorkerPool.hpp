#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace tw {

// Threads that share one job out between them: run() calls the job once on every worker and
// once on the calling thread, each call with its own thread index (0 is the caller), and returns
// when every call has. The job divides its work itself (for instance by an atomic count of the
// pieces taken), so that a job costs the pool one wake-up and one wait however many pieces it
// has. With no workers the caller runs the job alone: the browser build has no threads.
class WorkerPool {
 public:
  // As many workers as can be started of those asked for (none when threads cannot be made).
  explicit WorkerPool(int workers = 0);
  ~WorkerPool();
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  // The threads a job runs on: the workers and the caller.
  [[nodiscard]] int threads() const noexcept { return static_cast<int>(workers_.size()) + 1; }

  // One job on every thread; the first exception a call threw is thrown again here once all
  // have returned. Not from inside a job of the same pool.
  void run(const std::function<void(int thread)>& job);

  // How many threads the machine runs at once: at least 1, and 1 where there are no threads.
  [[nodiscard]] static int machineThreads() noexcept;

 private:
  void work(int thread);
  void call(int thread, const std::function<void(int)>& job);

  std::vector<std::thread> workers_;
  std::mutex mutex_;
  std::condition_variable started_;
  std::condition_variable finished_;
  const std::function<void(int)>* job_ = nullptr;
  std::uint64_t jobsStarted_ = 0;  // so that each worker takes each job once
  // Workers still in the current job: changed under the mutex, read without it while the caller
  // spins a little before it sleeps.
  std::atomic<int> busy_ = 0;
  bool stopping_ = false;
  std::exception_ptr failure_;
};

}  // namespace tw
