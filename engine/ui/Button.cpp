/*
 * Turns pointer events into button state and clicks. Down and up set the pressed flag that
 * stateColor and stateSprite read, while Click tests once that the button is usable, then runs the
 * bound calls and the listeners.
 */
#include "engine/ui/Button.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "engine/render/Sprite.hpp"
#include "engine/ui/Graphic.hpp"

namespace tw {

bool Button::Click() {
  if (!interactable || !isActiveAndEnabled()) return false;
  for (const PersistentCall& call : onClick) {
    Component* target = call.target.get();
    // An empty target is skipped and the remaining calls still run.
    if (!target) continue;
    world().guarded([&] { target->SendMessage(call.method); });
  }
  // A copy: a listener may add or remove listeners.
  const auto listeners = listeners_;
  for (const auto& l : listeners) world().guarded([&] { l(); });
  return true;
}

Graphic* Button::graphic() const {
  if (targetGraphic.assigned()) return targetGraphic.get();
  return GetComponent<Graphic>();
}

Color Button::stateColor() const {
  // Disabled outranks pressed, since pressed_ can still be set when interactable is turned off
  // mid-press.
  const Color c = !interactable ? disabledColor : pressed_ ? pressedColor : normalColor;
  return c * colorMultiplier;
}

Sprite* Button::stateSprite() const {
  if (!interactable) return disabledSprite.get();
  if (pressed_) return pressedSprite.get();
  return nullptr;
}

void Button::OnPointerDown(PointerEventData&) {
  if (interactable) pressed_ = true;
}

void Button::OnPointerUp(PointerEventData&) { pressed_ = false; }

void Button::OnPointerClick(PointerEventData&) { Click(); }

}  // namespace tw
