#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.hpp"

namespace tw {

// A method bound to a control in the scene: a component and the name it registered.
struct PersistentCall {
  Ref<Component> target;
  std::string method;
};

// A pressable widget; a click runs its bound calls in order while it is interactable.
class Button : public Component {
 public:
  bool interactable = true;
  std::vector<PersistentCall> onClick;

  // What a click does; false when the button is not interactable or not active.
  bool Click();
};

}  // namespace tw
