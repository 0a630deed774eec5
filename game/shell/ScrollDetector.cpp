/*
 * Turns the vertical wheel delta into a scrolling state: the first non-zero frame starts it, the
 * first zero frame ends it.
 */
#include "game/shell/ScrollDetector.hpp"

#include "engine/core/Log.hpp"
#include "engine/input/Input.hpp"

namespace tw {

void ScrollDetector::Update() {
  const float d = Input::mouseScrollDelta().y;
  if (d == 0.0f) {
    if (scrolling) {
      Debug::Log("Scroll End");
      scrolling = false;
    }
    scrollDelta = 0.0f;
  } else {
    if (!scrolling) {
      Debug::Log("Scroll Start");
      scrolling = true;
    }
    scrollDelta = d;
  }
}

}  // namespace tw
