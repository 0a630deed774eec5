#pragma once

namespace tw {

// What every source is heard through. Muting it silences all sources at once, whatever their own
// mute flags say; the app's sound switch uses it.
struct AudioListener {
  static inline bool pause = false;
  static void resetStatics() { pause = false; }
};

}  // namespace tw
