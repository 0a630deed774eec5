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

struct FrameLists {
  std::array<FreeFrame*, kClasses> heads{};
  ~FrameLists() {
    for (FreeFrame*& head : heads)
      while (head) {
        FreeFrame* f = head;
        head = f->next;
        ::operator delete(static_cast<void*>(f));
      }
  }
};

FrameLists& lists() {
  thread_local FrameLists l;
  return l;
}

std::size_t classOf(std::size_t size) { return (size + kGrain - 1) / kGrain - 1; }

}  // namespace

void* allocateRoutineFrame(std::size_t size) {
  if (size == 0 || size > kLargest) return ::operator new(size);
  const std::size_t c = classOf(size);
  FreeFrame*& head = lists().heads[c];
  if (FreeFrame* f = head) {
    head = f->next;
    return f;
  }
  return ::operator new((c + 1) * kGrain);
}

void freeRoutineFrame(void* frame, std::size_t size) noexcept {
  if (!frame) return;
  if (size == 0 || size > kLargest) {
    ::operator delete(frame);
    return;
  }
  auto* f = static_cast<FreeFrame*>(frame);
  FreeFrame*& head = lists().heads[classOf(size)];
  f->next = head;
  head = f;
}

}  // namespace tw::detail
