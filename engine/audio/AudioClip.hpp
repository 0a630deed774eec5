#pragma once

#include <filesystem>
#include <memory>
#include <vector>

#include "engine/core/Object.hpp"

namespace tw {

// A sound asset: its length, and its samples when it was read from a sound file (a clip made
// from a length alone is silent).
class AudioClip final : public Object {
 public:
  static constexpr int kFrequency = 44100;  // every clip is kept as mono floats at this rate

  explicit AudioClip(std::string name = "AudioClip", float lengthSeconds = 0.0f)
      : Object(std::move(name)), length(lengthSeconds) {}
  float length;  // seconds

  // Shared with the mixer, which may still be playing them when the clip goes.
  std::shared_ptr<const std::vector<float>> samples;

  // Reads a WAV file; throws std::runtime_error with SDL's reason when it cannot.
  static std::unique_ptr<AudioClip> fromWav(const std::filesystem::path& file);
};

}  // namespace tw
