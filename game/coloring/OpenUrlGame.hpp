#pragma once

#include "engine/core/Component.hpp"
#include "engine/ui/EventHandlers.hpp"

namespace tw {

// A link button: reports "URL_CLICK" to analytics and opens the store page of another app (the
// browser in a new tab; the desktop and headless runs only log the link).
class OpenUrlGame : public Component, public IPointerClickHandler {
 public:
  void OnPointerClick(PointerEventData& e) override;
};

// No behaviour.
class DraingImageScript : public Component {};

}  // namespace tw
