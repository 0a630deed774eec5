#pragma once

#include <chrono>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tw {

// Spins until `done()` holds or `limit` has passed; whether it held. For waits on other threads
// that mostly end within microseconds, where sleeping on a condition variable would add its
// wake-up (tens of microseconds here) to the wait. The clock is read only now and then.
template <class Done>
bool spinUntil(Done&& done, std::chrono::microseconds limit) {
  const auto start = std::chrono::steady_clock::now();
  for (unsigned i = 1; !done(); ++i) {
    if (i % 64 == 0 && std::chrono::steady_clock::now() - start > limit) return false;
#if defined(__SSE2__)
    _mm_pause();
#endif
  }
  return true;
}

}  // namespace tw
