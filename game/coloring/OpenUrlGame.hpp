#pragma once

#include "engine/core/Component.hpp"
#include "engine/ui/EventHandlers.hpp"

namespace tw {

// A link button: reports "URL_CLICK" to analytics and opens the store page of another app (a
// run only logs the link; nothing is opened from here).
class OpenUrlGame : public Component, public IPointerClickHandler {
 public:
  void OnPointerClick(PointerEventData& e) override;
};

// No behaviour.
class DraingImageScript : public Component {};

}  // namespace tw
