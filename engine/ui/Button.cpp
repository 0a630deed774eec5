#include "engine/ui/Button.hpp"

#include "engine/core/World.hpp"

namespace tw {

bool Button::Click() {
  if (!interactable || !isActiveAndEnabled()) return false;
  for (const PersistentCall& call : onClick) {
    Component* target = call.target.get();
    if (!target) continue;
    world().guarded([&] { target->SendMessage(call.method); });
  }
  return true;
}

}  // namespace tw
