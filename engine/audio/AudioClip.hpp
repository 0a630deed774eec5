#pragma once

#include "engine/core/Object.hpp"

namespace tw {

// A sound asset; what play state needs of it is its length.
class AudioClip final : public Object {
 public:
  explicit AudioClip(std::string name = "AudioClip", float lengthSeconds = 0.0f)
      : Object(std::move(name)), length(lengthSeconds) {}
  float length;  // seconds
};

}  // namespace tw
