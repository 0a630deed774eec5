#include "engine/core/Coroutine.hpp"

#include <array>
#include <new>

namespace tw::detail {

namespace {

// Frames up to kLargest bytes are kept by size class (kGrain steps) once freed; larger ones go
// straight to the heap. Each thread keeps its own lists, handed back when it ends.
constexpr std::size_t kGrain = 64;
constexpr std::size_t kLargest = 4096;
constexpr std::size_t kClasses = kLargest / kGrain;

struct FreeFrame {
  FreeFrame* next;
};

// Plain data, so that it stays usable while the thread's other objects end (a world ended by a
// thread-local or static destructor still frees its frames here).
struct FrameLists {
  std::array<FreeFrame*, kClasses> heads;
  bool closed;
};
thread_local FrameLists t_lists{};

// Hands the kept frames back when the thread ends; frames freed after that go to the heap.
struct FrameListsRelease {
  ~FrameListsRelease() {
    for (FreeFrame*& head : t_lists.heads)
      while (head) {
        FreeFrame* f = head;
        head = f->next;
        ::operator delete(static_cast<void*>(f));
      }
    t_lists.closed = true;
  }
};
thread_local FrameListsRelease t_release;

std::size_t classOf(std::size_t size) { return (size + kGrain - 1) / kGrain - 1; }

}  // namespace

void* allocateRoutineFrame(std::size_t size) {
  if (size == 0 || size > kLargest) return ::operator new(size);
  (void)&t_release;  // made on the thread's first frame, so it runs at the thread's end
  const std::size_t c = classOf(size);
  FreeFrame*& head = t_lists.heads[c];
  if (FreeFrame* f = head) {
    head = f->next;
    return f;
  }
  return ::operator new((c + 1) * kGrain);
}

void freeRoutineFrame(void* frame, std::size_t size) noexcept {
  if (!frame) return;
  if (size == 0 || size > kLargest || t_lists.closed) {
    ::operator delete(frame);
    return;
  }
  auto* f = static_cast<FreeFrame*>(frame);
  FreeFrame*& head = t_lists.heads[classOf(size)];
  f->next = head;
  head = f;
}

}  // namespace tw::detail
