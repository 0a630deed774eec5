#pragma once

#include <cstdint>
#include <vector>

#include "engine/input/Input.hpp"
#include "engine/math/Vector2.hpp"

namespace tw {

// A touch screen's fingers into the world's input, as the browser reports them: each finger keeps
// a small id (the lowest free one) from its press to its release, and the world sees every finger
// down for at least one frame, so a tap that starts and ends between two frames still presses and
// releases, and a finger lifted away from where the world last saw it moves there first. Positions
// are screen pixels, y up.
class TouchFeed {
 public:
  // `source` is the browser's own id of the finger.
  void press(std::int64_t source, Vector2 position);
  void move(std::int64_t source, Vector2 position);
  void release(std::int64_t source, Vector2 position);
  // The browser took the touches (a system gesture): every finger lifts where it is.
  void releaseAll();

  // Before each frame: gives `input` the fingers of that frame when they changed.
  void feed(InputModule& input);
  [[nodiscard]] int fingersDown() const;

 private:
  struct Finger {
    std::int64_t source = 0;
    int id = 0;
    Vector2 position;
    bool lifted = false;
    bool seen = false;  // given to the world down, at `fed`
    Vector2 fed;
  };
  Finger* held(std::int64_t source);
  [[nodiscard]] int freeId() const;

  std::vector<Finger> fingers_;
  bool changed_ = false;
};

}  // namespace tw
