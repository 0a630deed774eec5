// Platform seam: sound output. A platform provides an AudioMixer that opens the output device and
// mixes the clips it is given over whatever plays; AudioClip reads WAV files through SDL. A world
// without one plays nothing. Here SDL2's audio.
#pragma once

#include <SDL2/SDL.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.hpp"
#include "engine/core/World.hpp"

namespace tw {

// Plays clips on the computer's sound output, mixed on SDL's audio thread. A world without one
// (headless runs, tests) plays nothing; its sources keep the same timing either way.
class AudioMixer final : public WorldModule {
 public:
  AudioMixer() = default;
  ~AudioMixer() override;
  AudioMixer(const AudioMixer&) = delete;
  AudioMixer& operator=(const AudioMixer&) = delete;

  // Opens the default output device. Empty on success, else why there is no sound.
  std::string open();
  [[nodiscard]] bool isOpen() const noexcept { return device_ != 0; }
  // Starts the clip once over whatever plays; a clip without samples plays nothing.
  void play(const AudioClip& clip, float volume);
  [[nodiscard]] int voiceCount();

 private:
  struct Voice {
    std::shared_ptr<const std::vector<float>> samples;
    std::size_t next = 0;
    float volume = 1.0f;
  };
  static void fill(void* self, Uint8* stream, int len);
  void mix(float* out, std::size_t frames);

  SDL_AudioDeviceID device_ = 0;
  bool subsystem_ = false;
  std::mutex mu_;
  std::vector<Voice> voices_;
};

}  // namespace tw
