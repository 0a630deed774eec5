#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/Time.hpp"

namespace tw {

// Ends slow motion: the game's time scale goes back to 1.
class TimeManager : public Component {
 public:
  TimeManager() {
    invokable("ExitSlowMotion", [this] { ExitSlowMotion(); });
  }
  void ExitSlowMotion() { Time::setTimeScale(1.0f); }
};

}  // namespace tw
