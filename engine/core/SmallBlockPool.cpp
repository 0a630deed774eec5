#include "engine/core/SmallBlockPool.hpp"

#if !defined(__EMSCRIPTEN__)
#include <sys/mman.h>
#endif

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <cstdint>
#include <functional>
#include <mutex>
#include <new>
#include <utility>

namespace tw {

#if defined(TW_SMALL_BLOCKS_FROM_HEAP)

void* SmallBlockPool::allocate(std::size_t size) { return ::operator new(size); }
void* SmallBlockPool::allocate(std::size_t size, std::size_t alignment) {
  return ::operator new (size, std::align_val_t{alignment});
}
// Unsized: clang offers the sized forms only with -fsized-deallocation.
void SmallBlockPool::deallocate(void* block, std::size_t /*size*/) noexcept { ::operator delete(block); }
void SmallBlockPool::deallocate(void* block, std::size_t /*size*/, std::size_t alignment) noexcept {
  ::operator delete (block, std::align_val_t{alignment});
}

#else

namespace {

// Size classes: 16-byte steps up to 1 KiB (components, most routine frames), then 256-byte steps.
constexpr std::size_t kGrain = 16;
constexpr std::size_t kFineLimit = 1024;
constexpr std::size_t kCoarseGrain = 256;
constexpr std::size_t kFineClasses = kFineLimit / kGrain;
constexpr std::size_t kClasses = kFineClasses + (SmallBlockPool::kLargestBlock - kFineLimit) / kCoarseGrain;
constexpr std::size_t kChunkBytes = std::size_t{64} * 1024;
// A class's chunks are made in batches that lie next to each other, growing to this many, so that
// many objects of one class lie in long runs (a run's breaks slow a walk over them) while a class
// with few objects keeps one chunk.
constexpr std::size_t kLargestBatch = 16;
constexpr std::size_t kLine = 64;
// Every block is aligned to kGrain, which is at least what operator new promises.
static_assert(kGrain >= __STDCPP_DEFAULT_NEW_ALIGNMENT__ && kGrain >= alignof(std::max_align_t));
// A block's index is its offset times 2^32 / size rounded up, shifted down: exact while offset
// times size stays below 2^32.
static_assert(std::uint64_t{kChunkBytes} * SmallBlockPool::kLargestBlock <= (std::uint64_t{1} << 32));

std::size_t classOf(std::size_t size) {
  if (size <= kFineLimit) return size == 0 ? 0 : (size - 1) / kGrain;
  return kFineClasses + (size - kFineLimit - 1) / kCoarseGrain;
}
std::size_t blockSizeOf(std::size_t c) {
  return c < kFineClasses ? (c + 1) * kGrain : kFineLimit + (c - kFineClasses + 1) * kCoarseGrain;
}

struct FreeBlock {
  FreeBlock* next;
};
struct ThreadPools;

// The blocks of one size class in a chunk aligned to its size, so that a block finds its chunk
// by masking its address. A bit per block says it is free, and a block is taken lowest address
// first: blocks freed in any order are handed out again in address order, so objects made one
// after another lie in order in memory even after many were made and ended.
struct Chunk {
  std::atomic<ThreadPools*> owner;  // the thread that takes and frees here; null once it ended
  Chunk* nextOwned;                 // every chunk of the owner
  Chunk* nextWithFree;              // the owner's chunks of the class with free blocks, by address
  Chunk* nextRemote;                // the owner's chunks holding blocks other threads freed
  FreeBlock* remote;                // those blocks, for the owner to take back
  std::byte* blocks;
  std::uint32_t classIndex, blockSize, freeCount, firstFreeWord;
  std::uint64_t perBlock;  // 2^32 / blockSize rounded up: a block's index by a multiply, exactly

  std::uint64_t* freeBits() { return reinterpret_cast<std::uint64_t*>(this + 1); }

  // `raw`: kChunkBytes aligned to kChunkBytes.
  static Chunk* make(std::byte* raw, std::size_t c, ThreadPools* owner) {
    const auto blockSize = static_cast<std::uint32_t>(blockSizeOf(c));
    const std::size_t words = (kChunkBytes / blockSize + 63) / 64;
    const std::size_t header = (sizeof(Chunk) + words * 8 + kLine - 1) / kLine * kLine;
    const auto count = static_cast<std::uint32_t>((kChunkBytes - header) / blockSize);
    auto* chunk = new (raw) Chunk{.owner{owner},
                                  .blocks = raw + header,
                                  .classIndex = static_cast<std::uint32_t>(c),
                                  .blockSize = blockSize,
                                  .freeCount = count,
                                  .perBlock = ((std::uint64_t{1} << 32) + blockSize - 1) / blockSize};
    std::uint64_t* bits = chunk->freeBits();
    for (std::uint32_t w = 0; w < words; ++w) {
      const std::uint32_t inWord = count - std::min(count, w * 64);
      bits[w] = inWord >= 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << inWord) - 1;
    }
    return chunk;
  }
  static std::byte* allocateChunks(std::size_t n);
  static Chunk* of(void* block) {
    auto* at = static_cast<std::byte*>(block);
    return reinterpret_cast<Chunk*>(at - (reinterpret_cast<std::uintptr_t>(at) & (kChunkBytes - 1)));
  }

  // Only with free blocks.
  void* take() {
    std::uint64_t* bits = freeBits();
    std::uint32_t w = firstFreeWord;
    while (bits[w] == 0) ++w;
    const auto bit = static_cast<std::uint32_t>(std::countr_zero(bits[w]));
    bits[w] &= bits[w] - 1;
    firstFreeWord = w;
    --freeCount;
    return blocks + static_cast<std::size_t>(w * 64 + bit) * blockSize;
  }
  // True when the chunk had no free block before.
  bool put(void* block) {
    const auto offset = static_cast<std::uint64_t>(static_cast<std::byte*>(block) - blocks);
    const auto index = static_cast<std::uint32_t>((offset * perBlock) >> 32);
    freeBits()[index / 64] |= std::uint64_t{1} << (index % 64);
    firstFreeWord = std::min(firstFreeWord, index / 64);
    return freeCount++ == 0;
  }
};

#if defined(__EMSCRIPTEN__)
// The browser's memory is one growing heap, with no address space to set aside.
std::byte* Chunk::allocateChunks(std::size_t n) {
  return static_cast<std::byte*>(::operator new (n* kChunkBytes, std::align_val_t{kChunkBytes}));
}
#else
// Chunks are cut, one after another, from address space set aside in large pieces: an aligned
// 64 KiB from the heap is a mapping of its own (twice the size, with the heap's header on a page
// of its own), so that a start that touches a few classes made a mapping and two page faults a
// class. Only the pages a chunk uses are ever given memory.
constexpr std::size_t kReserveBytes = std::size_t{16} * 1024 * 1024;

struct Reserve {
  std::mutex mutex;
  std::byte* next = nullptr;
  std::byte* end = nullptr;
};

std::byte* Chunk::allocateChunks(std::size_t n) {
  static auto* reserve = new Reserve;  // never destroyed, as the chunks are kept
  const std::size_t bytes = n * kChunkBytes;
  const std::lock_guard lock(reserve->mutex);
  if (static_cast<std::size_t>(reserve->end - reserve->next) < bytes) {
    const std::size_t size = std::max(kReserveBytes, bytes) + kChunkBytes;
    void* raw = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (raw == MAP_FAILED) throw std::bad_alloc();
    auto* start = static_cast<std::byte*>(raw);
    reserve->next = start + (kChunkBytes - (reinterpret_cast<std::uintptr_t>(start) & (kChunkBytes - 1))) % kChunkBytes;
    reserve->end = start + size;
  }
  return std::exchange(reserve->next, reserve->next + bytes);
}
#endif

// Chunks linked through nextWithFree, lowest address first.
void insertByAddress(Chunk*& head, Chunk* chunk) {
  Chunk** at = &head;
  while (*at && std::less<>()(*at, chunk)) at = &(*at)->nextWithFree;
  chunk->nextWithFree = *at;
  *at = chunk;
}

// A thread's chunks. Plain data, so that it stays usable while the thread's other objects end (a
// world ended by a thread-local or static destructor still frees its blocks).
struct ThreadPools {
  std::array<Chunk*, kClasses> withFree;
  std::array<std::uint8_t, kClasses> nextBatch;  // chunks in the class's next batch, less one
  Chunk* owned;
  Chunk* remote;  // under the shared lock
  bool ended;     // its chunks went to the shared ones: from now on it takes blocks from those
};
thread_local ThreadPools t_pools{};

// The chunks of threads that ended, and blocks other threads freed, under one lock; taken only
// when a thread's own chunks of a class are full. Never destroyed: blocks are freed during the
// process's static destruction too.
struct SharedPools {
  std::mutex mutex;
  std::array<Chunk*, kClasses> unowned{};  // chunks of ended threads with free blocks
};
SharedPools& shared() {
  static auto* pools = new SharedPools;
  return *pools;
}

// Under the shared lock: the blocks other threads freed in the thread's chunks go back to them.
void takeBackRemote(ThreadPools& t) {
  for (Chunk* chunk = std::exchange(t.remote, nullptr); chunk; chunk = chunk->nextRemote)
    for (FreeBlock* b = std::exchange(chunk->remote, nullptr); b;) {
      FreeBlock* next = b->next;
      if (chunk->put(b)) insertByAddress(t.withFree[chunk->classIndex], chunk);
      b = next;
    }
}

// Gives a thread's chunks to the shared ones when the thread ends.
struct ThreadRelease {
  void arm() noexcept { armed = true; }
  ~ThreadRelease() {
    if (!armed) return;
    SharedPools& s = shared();
    const std::lock_guard lock(s.mutex);
    takeBackRemote(t_pools);
    for (Chunk* chunk = t_pools.owned; chunk; chunk = chunk->nextOwned) {
      chunk->owner.store(nullptr, std::memory_order_relaxed);
      if (chunk->freeCount) insertByAddress(s.unowned[chunk->classIndex], chunk);
    }
    t_pools.withFree.fill(nullptr);
    t_pools.owned = nullptr;
    t_pools.ended = true;
  }
  bool armed = false;
};
thread_local ThreadRelease t_release;

// After the thread's end: blocks of the shared chunks, under their lock.
[[gnu::noinline]] void* takeUnowned(std::size_t c) {
  SharedPools& s = shared();
  const std::lock_guard lock(s.mutex);
  Chunk*& head = s.unowned[c];
  if (!head) head = Chunk::make(Chunk::allocateChunks(1), c, nullptr);
  void* block = head->take();
  if (!head->freeCount) head = head->nextWithFree;
  return block;
}

// The thread's chunks of class c are full: blocks freed by other threads, a chunk of an ended
// thread, or a new chunk.
[[gnu::noinline]] Chunk* refill(ThreadPools& t, std::size_t c) {
  t_release.arm();  // the thread now holds chunks: they are handed on at its end
  Chunk* chunk = nullptr;
  {
    SharedPools& s = shared();
    const std::lock_guard lock(s.mutex);
    takeBackRemote(t);
    if (t.withFree[c]) return t.withFree[c];
    if ((chunk = s.unowned[c])) {
      s.unowned[c] = chunk->nextWithFree;
      chunk->owner.store(&t, std::memory_order_relaxed);
    }
  }
  if (chunk) {
    chunk->nextOwned = std::exchange(t.owned, chunk);
    insertByAddress(t.withFree[c], chunk);
    return chunk;
  }
  const std::size_t n = t.nextBatch[c] + std::size_t{1};
  t.nextBatch[c] = static_cast<std::uint8_t>(std::min(2 * n, kLargestBatch) - 1);
  std::byte* raw = Chunk::allocateChunks(n);
  for (std::size_t i = n; i-- > 0;) {  // the last first: each goes to the front of the class's list
    chunk = Chunk::make(raw + i * kChunkBytes, c, &t);
    chunk->nextOwned = std::exchange(t.owned, chunk);
    insertByAddress(t.withFree[c], chunk);
  }
  return chunk;
}

void* take(std::size_t size) {
  ThreadPools& t = t_pools;
  const std::size_t c = classOf(size);
  Chunk* chunk = t.withFree[c];
  if (!chunk) [[unlikely]] {
    if (t.ended) return takeUnowned(c);
    chunk = refill(t, c);
  }
  void* block = chunk->take();
  if (!chunk->freeCount) t.withFree[c] = chunk->nextWithFree;
  return block;
}

// A block of another thread's chunk, or of a chunk whose thread ended.
[[gnu::noinline]] void giveElsewhere(Chunk* chunk, void* block) {
  SharedPools& s = shared();
  const std::lock_guard lock(s.mutex);
  ThreadPools* owner = chunk->owner.load(std::memory_order_relaxed);
  if (!owner) {
    if (chunk->put(block)) insertByAddress(s.unowned[chunk->classIndex], chunk);
    return;
  }
  auto* b = static_cast<FreeBlock*>(block);
  b->next = chunk->remote;
  if (!chunk->remote) chunk->nextRemote = std::exchange(owner->remote, chunk);
  chunk->remote = b;
}

void give(void* block) noexcept {
  ThreadPools& t = t_pools;
  Chunk* chunk = Chunk::of(block);
  if (chunk->owner.load(std::memory_order_relaxed) != &t) [[unlikely]] {
    giveElsewhere(chunk, block);
    return;
  }
  if (chunk->put(block)) insertByAddress(t.withFree[chunk->classIndex], chunk);
}

}  // namespace

void* SmallBlockPool::allocate(std::size_t size) {
  if (size > kLargestBlock) return ::operator new(size);
  return take(size);
}

void* SmallBlockPool::allocate(std::size_t size, std::size_t alignment) {
  if (alignment > kGrain) return ::operator new (size, std::align_val_t{alignment});
  return allocate(size);
}

void SmallBlockPool::deallocate(void* block, std::size_t size) noexcept {
  if (!block) return;
  if (size > kLargestBlock) {
    ::operator delete(block);
    return;
  }
  give(block);
}

void SmallBlockPool::deallocate(void* block, std::size_t size, std::size_t alignment) noexcept {
  if (alignment > kGrain) {
    ::operator delete (block, std::align_val_t{alignment});
    return;
  }
  deallocate(block, size);
}

#endif

}  // namespace tw
