// Platform seam: work off the main thread. A platform with threads runs it on one of its own; the
// browser build has none (a plain static server cannot send the headers shared memory needs), so
// there the work runs on the main thread when its result is first waited for. The export waits
// for its JPEG in the frame after the tap and for its PNG at the share a second later, so its
// encoders spread over those frames instead of stalling the tap's.
#pragma once

#include <future>
#include <type_traits>
#include <utility>

namespace tw {

#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
inline constexpr std::launch kBackgroundLaunch = std::launch::deferred;
#else
inline constexpr std::launch kBackgroundLaunch = std::launch::async;
#endif

// Starts `work` (a thread of its own, or deferred to the first wait where there are none).
template <class Work>
[[nodiscard]] std::shared_future<std::invoke_result_t<std::decay_t<Work>>> startBackgroundWork(Work&& work) {
  return std::async(kBackgroundLaunch, std::forward<Work>(work)).share();
}

}  // namespace tw
