#pragma once

#include <cstddef>

#if defined(__SANITIZE_ADDRESS__)
#define TW_SMALL_BLOCKS_FROM_HEAP 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TW_SMALL_BLOCKS_FROM_HEAP 1
#endif
#endif

namespace tw {

// Memory for the small objects a game makes and ends all the time: components and routine
// frames. A block comes from chunks of blocks of its size class, without the heap's headers
// between them, and the lowest free address is taken first: objects made one after another lie
// next to each other, also when they take the places of objects that ended in any order, so a
// frame's walk over many reads memory in order. A warm game makes and ends them without the heap.
// Each thread takes from chunks of its own (no lock on the way); a block may be freed on any
// thread, and a thread's chunks go to the others when it ends. Chunks are kept for the process's
// life. Blocks larger than the largest class, or aligned more than a block is, come from the heap.
// Under the address sanitizer every block is a heap block of its own, so that an object used
// after it was freed is still caught.
class SmallBlockPool {
 public:
  static constexpr std::size_t kLargestBlock = 4096;
#if defined(TW_SMALL_BLOCKS_FROM_HEAP)
  static constexpr bool kEveryBlockFromHeap = true;
#else
  static constexpr bool kEveryBlockFromHeap = false;
#endif

  // `size` and `alignment` must be given again, the same, to deallocate.
  [[nodiscard]] static void* allocate(std::size_t size);
  [[nodiscard]] static void* allocate(std::size_t size, std::size_t alignment);
  static void deallocate(void* block, std::size_t size) noexcept;
  static void deallocate(void* block, std::size_t size, std::size_t alignment) noexcept;
};

}  // namespace tw
