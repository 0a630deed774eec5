#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <random>
#include <set>
#include <thread>
#include <vector>

#include "engine/core/SmallBlockPool.hpp"

namespace tw::test {
namespace {

struct Request {
  std::size_t size;
  std::size_t alignment;  // 0: allocate(size) without one
};

void* allocate(const Request& r) {
  return r.alignment ? SmallBlockPool::allocate(r.size, r.alignment) : SmallBlockPool::allocate(r.size);
}
void deallocate(void* p, const Request& r) {
  if (r.alignment)
    SmallBlockPool::deallocate(p, r.size, r.alignment);
  else
    SmallBlockPool::deallocate(p, r.size);
}

// Each block is filled with its own byte, so that any overlap between two blocks shows as a
// changed byte in one of them.
class Blocks : public ::testing::TestWithParam<Request> {};

TEST_P(Blocks, AreAlignedApartAndTakenAgainUnharmedOnceFreed) {
  const Request r = GetParam();
  const std::size_t alignment = r.alignment ? r.alignment : __STDCPP_DEFAULT_NEW_ALIGNMENT__;
  for (int round = 0; round < 3; ++round) {
    std::vector<unsigned char*> made;
    for (int i = 0; i < 40; ++i) {
      auto* p = static_cast<unsigned char*>(allocate(r));
      EXPECT_EQ(reinterpret_cast<std::uintptr_t>(p) % alignment, 0u) << r.size;
      std::memset(p, i + 1, r.size);
      made.push_back(p);
    }
    for (std::size_t i = 0; i < made.size(); ++i)
      EXPECT_TRUE(std::all_of(made[i], made[i] + r.size, [&](unsigned char b) { return b == i + 1; }))
          << "block " << i << " of " << r.size << " bytes";
    // Freed out of order, so that the next round takes them in another order.
    for (std::size_t i = 0; i < made.size(); i += 2) deallocate(made[i], r);
    for (std::size_t i = 1; i < made.size(); i += 2) deallocate(made[i], r);
  }
}

// Either side of each size-class step and of the largest pooled block, and aligned beyond a block.
INSTANTIATE_TEST_SUITE_P(SizesAndAlignments, Blocks,
                         ::testing::Values(Request{1, 0}, Request{16, 0}, Request{17, 0}, Request{200, 0},
                                           Request{1024, 0}, Request{1025, 0}, Request{4096, 0}, Request{4097, 0},
                                           Request{100000, 0}, Request{24, 16}, Request{24, 64}, Request{200, 4096},
                                           Request{5000, 64}));

// More blocks than one piece of set-aside address space holds: chunks from the next piece are
// aligned as the first ones (a block finds its chunk by its address) and overlap nothing.
TEST(SmallBlockPool, BlocksPastTheFirstPieceOfAddressSpaceAreWholeAndFreeable) {
  constexpr std::size_t kSize = SmallBlockPool::kLargestBlock;
  constexpr std::size_t kBlocks = std::size_t{24} * 1024 * 1024 / kSize;  // beyond 16 MB
  std::vector<unsigned char*> made;
  for (std::size_t i = 0; i < kBlocks; ++i) {
    auto* p = static_cast<unsigned char*>(SmallBlockPool::allocate(kSize));
    p[0] = p[kSize - 1] = static_cast<unsigned char>(i);
    made.push_back(p);
  }
  for (std::size_t i = 0; i < kBlocks; ++i)
    ASSERT_TRUE(made[i][0] == static_cast<unsigned char>(i) && made[i][kSize - 1] == made[i][0]) << i;
  for (unsigned char* p : made) SmallBlockPool::deallocate(p, kSize);
  // Freed, they are taken again before any new chunk (heap blocks, under the address sanitizer,
  // are kept from reuse a while).
  void* again = SmallBlockPool::allocate(kSize);
  if (!SmallBlockPool::kEveryBlockFromHeap) {
    EXPECT_NE(std::find(made.begin(), made.end(), again), made.end());
  }
  SmallBlockPool::deallocate(again, kSize);
}

// Runs `body` on a thread of its own, whose pools start empty.
template <class Body>
void onNewThread(Body body) {
  std::thread(body).join();
}

// Blocks freed in any order are taken again lowest address first: objects made one after another
// after a scene was ended lie in the order they are made, as in a fresh pool.
TEST(SmallBlockPool, BlocksFreedInAnyOrderAreTakenAgainInAddressOrder) {
  if (SmallBlockPool::kEveryBlockFromHeap) GTEST_SKIP() << "every block is a heap block of its own";
  onNewThread([] {
    constexpr std::size_t kSize = 72;
    std::vector<void*> made;
    for (int i = 0; i < 300; ++i) made.push_back(SmallBlockPool::allocate(kSize));
    std::shuffle(made.begin(), made.end(), std::mt19937(5));
    for (void* p : made) SmallBlockPool::deallocate(p, kSize);

    std::vector<void*> again;
    for (int i = 0; i < 300; ++i) again.push_back(SmallBlockPool::allocate(kSize));
    std::sort(made.begin(), made.end());
    EXPECT_EQ(again, made);
    for (void* p : again) SmallBlockPool::deallocate(p, kSize);
  });
}

// A thread's blocks go to the threads after it, instead of being lost with it: those it freed,
// and those its thread-local objects free as it ends. A block it frees that another thread made
// goes back to that thread.
TEST(SmallBlockPool, BlocksOfAThreadThatEndedAreTakenByTheNextThread) {
  if (SmallBlockPool::kEveryBlockFromHeap) GTEST_SKIP() << "every block is a heap block of its own";
  constexpr std::size_t kSize = 40;
  void* madeHere = SmallBlockPool::allocate(kSize);
  std::vector<void*> left;
  onNewThread([&] {
    struct FreedAtThreadEnd {
      void* block = nullptr;
      ~FreedAtThreadEnd() { SmallBlockPool::deallocate(block, kSize); }
    };
    thread_local FreedAtThreadEnd late;  // made first: it ends after the thread's pools
    for (int i = 0; i < 100; ++i) left.push_back(SmallBlockPool::allocate(kSize));
    late.block = left.back();
    for (std::size_t i = 0; i + 1 < left.size(); ++i) SmallBlockPool::deallocate(left[i], kSize);
    SmallBlockPool::deallocate(madeHere, kSize);
  });

  std::vector<void*> taken;
  onNewThread([&] {
    for (std::size_t i = 0; i < left.size(); ++i) {
      void* p = SmallBlockPool::allocate(kSize);
      std::memset(p, 0x5a, kSize);
      taken.push_back(p);
    }
    for (void* p : taken) SmallBlockPool::deallocate(p, kSize);
  });
  EXPECT_EQ(taken, left);
  EXPECT_EQ(std::count(taken.begin(), taken.end(), madeHere), 0);
}

// Threads that each make blocks and hand them to the next one to free, all at once: no block is
// handed out while it is still in use, whichever thread frees it.
TEST(SmallBlockPool, BlocksFreedByOtherThreadsAreNeverHandedOutTwice) {
  constexpr int kThreads = 3;
  constexpr int kBlocksEach = 20000;
  constexpr std::size_t kSize = 100;
  std::mutex mutex;
  std::set<void*> live;
  bool twice = false;
  std::array<std::vector<void*>, kThreads> inbox;  // blocks for thread i to free
  std::vector<std::thread> threads;
  for (int i = 0; i < kThreads; ++i)
    threads.emplace_back([&, i] {
      for (int n = 0; n < kBlocksEach; ++n) {
        void* p = SmallBlockPool::allocate(kSize);
        std::memset(p, i, kSize);
        std::vector<void*> mine;
        {
          const std::lock_guard lock(mutex);
          twice |= !live.insert(p).second;
          inbox[(i + 1) % kThreads].push_back(p);
          mine.swap(inbox[i]);
          for (void* q : mine) live.erase(q);
        }
        for (void* q : mine) SmallBlockPool::deallocate(q, kSize);
      }
    });
  for (std::thread& t : threads) t.join();
  EXPECT_FALSE(twice);
  for (std::vector<void*>& left : inbox)
    for (void* p : left) SmallBlockPool::deallocate(p, kSize);
}

}  // namespace
}  // namespace tw::test
