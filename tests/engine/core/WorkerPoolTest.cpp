// A job runs once on every thread of the pool, the caller among them, and the pool is done with
// it when run() returns: with no workers, with some, and again after a job that threw.
#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>
#include <vector>

#include "engine/core/WorkerPool.hpp"

namespace tw {
namespace {

class WorkerPoolTest : public ::testing::TestWithParam<int> {};

TEST_P(WorkerPoolTest, EveryThreadRunsTheJobOnceAndTheirPiecesAreAllDoneWhenRunReturns) {
  WorkerPool pool(GetParam());
  ASSERT_EQ(pool.threads(), GetParam() + 1);
  for (int job = 0; job < 50; ++job) {
    std::vector<int> calls(static_cast<std::size_t>(pool.threads()), 0);
    std::vector<int> pieces(1000, 0);
    std::atomic<int> next{0};
    std::thread::id onIndexZero;
    pool.run([&](int thread) {
      ++calls[static_cast<std::size_t>(thread)];
      if (thread == 0) onIndexZero = std::this_thread::get_id();
      for (int i = next++; i < static_cast<int>(pieces.size()); i = next++) ++pieces[static_cast<std::size_t>(i)];
    });
    EXPECT_EQ(calls, std::vector<int>(calls.size(), 1)) << "job " << job;
    EXPECT_EQ(pieces, std::vector<int>(pieces.size(), 1)) << "job " << job;
    EXPECT_EQ(onIndexZero, std::this_thread::get_id());
  }
}

TEST_P(WorkerPoolTest, AJobThatThrowsOnAnyThreadThrowsFromRunAndThePoolGoesOn) {
  WorkerPool pool(GetParam());
  const int thrower = pool.threads() - 1;
  EXPECT_THROW(pool.run([&](int thread) {
    if (thread == thrower) throw std::runtime_error("piece failed");
  }),
               std::runtime_error);
  std::atomic<int> ran{0};
  pool.run([&](int) { ++ran; });
  EXPECT_EQ(ran, pool.threads());
}

INSTANTIATE_TEST_SUITE_P(Workers, WorkerPoolTest, ::testing::Values(0, 1, 3));

}  // namespace
}  // namespace tw
