#pragma once

namespace tw {

// The rewarded-skip request that the ad service raises when a rewarded video pays out and that the
// level's completion watcher consumes. It lives here, below the level game, so that the ad service
// can raise it without reaching up into game/level; the watcher names it as its own static.
struct RewardedSkip {
  static inline bool requested = false;
  static void resetStatics() { requested = false; }
};

}  // namespace tw
