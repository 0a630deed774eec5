#pragma once

#include "engine/audio/AudioClip.hpp"
#include "engine/core/Component.hpp"

namespace tw {

// Plays a clip; a clip that does not loop stops by itself after its length (scaled time).
class AudioSource : public Component {
 public:
  Ref<AudioClip> clip;
  float volume = 1.0f;
  bool loop = false;
  bool playOnAwake = false;
  bool mute = false;

  void Play();
  void Stop() { playing_ = false; }
  [[nodiscard]] bool isPlaying() const;
  // Playing and heard: neither this source nor the listener is muted.
  [[nodiscard]] bool isAudible() const;
  void Awake() override {
    if (playOnAwake) Play();
  }

 private:
  bool playing_ = false;
  float startedAt_ = 0.0f;
};

}  // namespace tw
