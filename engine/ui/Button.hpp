#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/math/Color.hpp"
#include "engine/ui/EventHandlers.hpp"

namespace tw {

class Graphic;
class Sprite;

// A method bound to a control in the scene: a component and the name it registered.
struct PersistentCall {
  Ref<Component> target;
  std::string method;
};

// A pressable widget; a click runs its bound calls, then the listeners added in code, while it
// is interactable. Its target graphic (by default the image or text on the same object) shows
// the state: tinted by the normal, pressed or disabled colour, and showing the pressed or
// disabled sprite where one is given.
class Button : public Component, public IPointerDownHandler, public IPointerUpHandler, public IPointerClickHandler {
 public:
  bool interactable = true;
  std::vector<PersistentCall> onClick;

  Ref<Graphic> targetGraphic;
  Color normalColor = Color::white();
  Color pressedColor{0.784f, 0.784f, 0.784f, 1.0f};
  Color disabledColor{0.784f, 0.784f, 0.784f, 0.502f};
  float colorMultiplier = 1.0f;
  Ref<Sprite> pressedSprite;
  Ref<Sprite> disabledSprite;

  // What a click does; false when the button is not interactable or not active.
  bool Click();
  void AddListener(std::function<void()> listener) { listeners_.push_back(std::move(listener)); }
  void RemoveAllListeners() { listeners_.clear(); }

  // Held down by the pointer now.
  [[nodiscard]] bool isPressed() const noexcept { return pressed_ && interactable; }
  // The graphic that shows the state: targetGraphic, else the first graphic on this object.
  [[nodiscard]] Graphic* graphic() const;
  // Tint and sprite override for the current state (nullptr: the graphic's own sprite).
  [[nodiscard]] Color stateColor() const;
  [[nodiscard]] Sprite* stateSprite() const;

  void OnPointerDown(PointerEventData& e) override;
  void OnPointerUp(PointerEventData& e) override;
  void OnPointerClick(PointerEventData& e) override;
  void OnDisable() override { pressed_ = false; }

 private:
  bool pressed_ = false;
  std::vector<std::function<void()>> listeners_;
};

}  // namespace tw
