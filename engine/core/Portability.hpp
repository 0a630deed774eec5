#pragma once

// The C++20 library pieces that one of the app's standard libraries lacks: GCC's libstdc++ has
// them all; libc++ 13 (emscripten 3.1.6, the browser build) has coroutines only as the
// Coroutines TS and no make_unique_for_overwrite. Code uses the names here, and nothing above
// needs to know which library it is built with. A piece goes once both libraries have it.

#include <cstddef>
#include <memory>
#include <type_traits>
#include <version>

#if __has_include(<coroutine>)
#include <coroutine>
#else
#include <experimental/coroutine>
// clang 14 finds the coroutine machinery there and says at every co_await that it will look in
// std only from clang 15 on; libc++ 13 has no other.
#pragma clang diagnostic ignored "-Wdeprecated-experimental-coroutine"
#endif

namespace tw {

namespace coro {
#if __has_include(<coroutine>)
using std::coroutine_handle;
using std::suspend_always;
#else
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
#endif
}  // namespace coro

// An array whose elements are left uninitialised, for buffers that are written before they are read.
#if defined(__cpp_lib_smart_ptr_for_overwrite)
using std::make_unique_for_overwrite;
#else
template <class T>
std::unique_ptr<T> make_unique_for_overwrite(std::size_t n) {
  static_assert(std::is_unbounded_array_v<T>, "only the array form is provided");
  return std::unique_ptr<T>(new std::remove_extent_t<T>[n]);
}
#endif

}  // namespace tw
