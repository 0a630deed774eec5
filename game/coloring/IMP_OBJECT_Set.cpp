#include "game/coloring/IMP_OBJECT_Set.hpp"

namespace tw {

namespace {
void showPaintControls(IMP_OBJECT_Set& s, bool on) {
  s.m_ColorRollerGM->SetActive(on);
  s.m_CanRollerGM->SetActive(on);
  s.m_BrushRollerGM->SetActive(on);
  s.m_DrawingPanelGM->SetActive(on);
  s.m_ColorPanelGM->SetActive(on);
  s.m_ExportGM->SetActive(on);
}
}  // namespace

void IMP_OBJECT_Set::Activate_PaintControl() { showPaintControls(*this, true); }
void IMP_OBJECT_Set::Deactivate_PaintControl() { showPaintControls(*this, false); }

}  // namespace tw
