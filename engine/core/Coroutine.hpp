#pragma once

#include <cstddef>
#include <cstdint>
#include <exception>
#include <utility>

#include "engine/core/Portability.hpp"
#include "engine/core/SmallBlockPool.hpp"

namespace tw {

class World;

namespace detail {
struct RoutineRecord;
}  // namespace detail

// The return type of a resumable routine: `Coroutine Build() { ...; co_await nextFrame(); ... }`.
// A routine runs once it is handed to Component::StartCoroutine; its first step runs inside
// that call, and it resumes in the frame's delayed-work pass.
class Coroutine {
 public:
  struct promise_type {
    detail::RoutineRecord* record = nullptr;
    std::exception_ptr error;

    // Frames come from the small-block pools: texts, pop-ins and pools start routines every frame,
    // and a warm game should not touch the heap for them.
    static void* operator new(std::size_t size) { return SmallBlockPool::allocate(size); }
    static void operator delete(void* frame, std::size_t size) noexcept { SmallBlockPool::deallocate(frame, size); }

    Coroutine get_return_object() { return Coroutine(coro::coroutine_handle<promise_type>::from_promise(*this)); }
    coro::suspend_always initial_suspend() noexcept { return {}; }
    coro::suspend_always final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept { error = std::current_exception(); }
  };
  using Handle = coro::coroutine_handle<promise_type>;

  Coroutine() = default;
  explicit Coroutine(Handle h) : handle_(h) {}
  Coroutine(Coroutine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Coroutine& operator=(Coroutine&& o) noexcept {
    if (this != &o) {
      reset();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  Coroutine(const Coroutine&) = delete;
  Coroutine& operator=(const Coroutine&) = delete;
  ~Coroutine() { reset(); }

  Handle release() noexcept { return std::exchange(handle_, {}); }

 private:
  void reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  Handle handle_;
};

// Identifies a started routine, for StopCoroutine. Zero means none.
struct CoroutineId {
  std::uint64_t value = 0;
  explicit operator bool() const { return value != 0; }
};

namespace detail {
enum class WaitKind { Frame, Seconds };
void suspendRoutine(Coroutine::Handle h, WaitKind kind, float seconds);
}  // namespace detail

// Resume in the next frame's delayed-work pass.
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Coroutine::Handle h) const { detail::suspendRoutine(h, detail::WaitKind::Frame, 0.0f); }
  void await_resume() const noexcept {}
};
// Resume once this many seconds of scaled time have passed.
struct WaitForSeconds {
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Coroutine::Handle h) const { detail::suspendRoutine(h, detail::WaitKind::Seconds, seconds); }
  void await_resume() const noexcept {}
};

inline NextFrame nextFrame() { return {}; }
inline WaitForSeconds seconds(float s) { return {s}; }

}  // namespace tw
