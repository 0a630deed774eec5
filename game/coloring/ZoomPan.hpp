#pragma once

#include "engine/core/Component.hpp"
#include "engine/render/Sprite.hpp"
#include "engine/ui/EventHandlers.hpp"
#include "game/coloring/IMP_OBJECT_Set.hpp"

namespace tw {

// The pan/zoom toggle: a click switches between painting (paint controls shown) and moving the
// canvas (paint controls hidden, finger movement does not paint). The toggle's image tells the
// mode: a sprite named "ON" means pan/zoom is on.
class ZoomPan : public Component, public IPointerClickHandler {
 public:
  Ref<Sprite> OnSprite;
  Ref<Sprite> OffSprite;
  Ref<IMP_OBJECT_Set> m_IMP_OBJECT_Set_Script;

  void OnPointerClick(PointerEventData& e) override;
  // Pan/zoom mode is on: the toggle's image shows the sprite named "ON".
  [[nodiscard]] bool isOn() const;
};

}  // namespace tw
