#pragma once

#include <nlohmann/json.hpp>

namespace tw::test {

// One stroke of the finger across the level screen into an input script: down at t, an even
// sweep of dx pixels along x over `frames` frames, up in the next frame.
inline void appendDrag(nlohmann::json& script, double t, int dx, int frames) {
  const double frame = 1.0 / 60.0;
  script.push_back({{"t", t}, {"type", "down"}, {"x", 540}, {"y", 600}});
  for (int f = 1; f <= frames; ++f)
    script.push_back({{"t", t + f * frame}, {"type", "move"}, {"x", 540 + dx * f / frames}, {"y", 600}});
  script.push_back({{"t", t + (frames + 1) * frame}, {"type", "up"}, {"x", 540 + dx}, {"y", 600}});
}

}  // namespace tw::test
