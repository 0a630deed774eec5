#pragma once

#include "engine/core/Component.hpp"

namespace tw {

// A particle effect as far as play state goes: playing from Play until Stop.
class ParticleSystem : public Component {
 public:
  bool playOnAwake = false;
  void Play() {
    playing_ = true;
    ++playCount_;
  }
  void Stop() { playing_ = false; }
  [[nodiscard]] bool isPlaying() const { return playing_; }
  [[nodiscard]] int playCount() const { return playCount_; }
  void Awake() override {
    if (playOnAwake) Play();
  }

 private:
  bool playing_ = false;
  int playCount_ = 0;
};

}  // namespace tw
