#pragma once

#include "engine/audio/AudioSource.hpp"
#include "engine/core/Component.hpp"

namespace tw {

// The sound switch and effect clips. What the level game uses of it is the effects source, which
// the completion stops.
class SoundManager : public Component {
 public:
  static inline Ref<AudioSource> m_SoundFX_AS;
  static void resetStatics() { m_SoundFX_AS = nullptr; }

  Ref<AudioSource> effectsSource;  // scene field: becomes m_SoundFX_AS when the manager wakes
  void Awake() override {
    if (effectsSource) m_SoundFX_AS = effectsSource;
  }
};

}  // namespace tw
