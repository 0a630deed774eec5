#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"

namespace tw {

// The app shell's scene manager: panels, dialogs and interstitial pacing. The level game asks it
// for an interstitial at completions and hides its skip control; the pacing itself is not built
// yet, so a request does nothing.
class ZU_SceneManager : public Component {
 public:
  // True while the settings dialog or the no-network dialog is open; pauses the completion watcher.
  static inline bool m_IS_DIALOG_ACTIVE = false;
  static void resetStatics() { m_IS_DIALOG_ACTIVE = false; }

  Ref<GameObject> m_SkipAdGM;  // in-play skip control

  ZU_SceneManager() {
    invokable("showIntersittialAd", [this] { showIntersittialAd(); });
  }
  virtual void showIntersittialAd() {}
};

}  // namespace tw
