#pragma once

#include <vector>

#include "engine/core/World.hpp"
#include "engine/math/Vector2.hpp"
#include "engine/render/ActiveSet.hpp"
#include "engine/ui/EventHandlers.hpp"
#include "engine/ui/UiLayout.hpp"

namespace tw {

class Canvas;

// Pointer events for the UI, in the frame's pointer-event step: the primary pointer's press,
// movement and release go to the topmost widget under it (a graphic that is a raycast target)
// and from there to the handlers on its way up to the canvas: press, release, click, begin
// drag, drag, end drag. A drag starts once the pointer has moved dragThreshold pixels from the
// press; when a different handler takes the drag (a scroll view around a button), the pressed
// one is released and the press no longer clicks.
class UiEvents final : public WorldModule {
 public:
  explicit UiEvents(World& world);

  [[nodiscard]] ModuleRole role() const override { return ModuleRole::UiPointer; }
  void pointerEvents() override;
  void componentActiveChanged(Component& c, bool active) override;
  void componentDestroyed(Component& c) override;

  // Every canvas laid out now, in drawing order.
  const std::vector<UiNode>& layout();
  // The topmost raycast-target widget at a screen point (pixels, y up), or nullptr.
  [[nodiscard]] GameObject* raycast(Vector2 screen);
  // Whether the pointer is over a widget now (so that a game can ignore presses meant for the UI).
  [[nodiscard]] bool IsPointerOverGameObject();

  float dragThreshold = 10.0f;

 private:
  void press(Vector2 pos);
  void move(Vector2 pos);
  void release(Vector2 pos);

  World& world_;
  ActiveSet<Canvas> canvases_;
  std::vector<UiNode> nodes_;

  struct Press {
    bool active = false;
    bool dragging = false;
    bool eligibleForClick = false;
    Vector2 last;
    PointerEventData data;
    Ref<Component> pressed;  // got the press
    Ref<Component> click;    // would get the click
    Ref<Component> drag;     // would get the drag
  };
  Press press_;
};

// The current world's UI pointer state, in the engine's vocabulary.
namespace EventSystem {
// Over a widget now; false in a world without the UI module.
[[nodiscard]] bool IsPointerOverGameObject();
}  // namespace EventSystem

}  // namespace tw
