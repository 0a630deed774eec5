/*
 * A click asks isOn for the mode, then changes the sprite, the shared moving flag and the paint
 * controls together so that the three agree.
 */
#include "game/coloring/ZoomPan.hpp"

#include "platform/painting/GloabalVariable.hpp"

namespace tw {

bool ZoomPan::isOn() const {
  const IMP_OBJECT_Set* book = m_IMP_OBJECT_Set_Script.get();
  const Image* toggle = book ? book->m_ZoomPanControll.get() : nullptr;
  const Sprite* shown = toggle ? toggle->sprite.get() : nullptr;
  // A missing book, image or sprite counts as off.
  return shown && shown->name() == "ON";
}

void ZoomPan::OnPointerClick(PointerEventData&) {
  Image& toggle = *m_IMP_OBJECT_Set_Script->m_ZoomPanControll;
  if (isOn()) {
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
