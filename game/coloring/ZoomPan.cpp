#include "game/coloring/ZoomPan.hpp"

#include "platform/painting/GloabalVariable.hpp"

namespace tw {

void ZoomPan::OnPointerClick(PointerEventData&) {
  Image& toggle = *m_IMP_OBJECT_Set_Script->m_ZoomPanControll;
  const Sprite* shown = toggle.sprite.get();
  if (shown && shown->name() == "ON") {
    toggle.sprite = OffSprite;
    GloabalVariable::m_IsMovingOrZooming = false;
    m_IMP_OBJECT_Set_Script->Activate_PaintControl();
  } else {
    toggle.sprite = OnSprite;
    GloabalVariable::m_IsMovingOrZooming = true;
    m_IMP_OBJECT_Set_Script->Deactivate_PaintControl();
  }
}

}  // namespace tw
