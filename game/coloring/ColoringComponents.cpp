#include "game/coloring/ColoringComponents.hpp"

#include "engine/content/ComponentRegistry.hpp"
#include "game/coloring/CanvasObjectManipulation.hpp"
#include "game/coloring/IMP_OBJECT_Set.hpp"
#include "game/coloring/ZoomPan.hpp"
#include "platform/painting/PaintingComponents.hpp"

namespace tw {

void registerColoringComponents(ComponentRegistry& r) {
  registerPaintingComponents(r);
  r.add<CanvasObjectManipulation>("CanvasObjectManipulation")
      .field("m_MainMenuDialog", &CanvasObjectManipulation::m_MainMenuDialog)
      .field("canvasObject", &CanvasObjectManipulation::canvasObject)
      .field("moveSpeed", &CanvasObjectManipulation::moveSpeed)
      .field("zoomSpeed", &CanvasObjectManipulation::zoomSpeed)
      .field("zoomOutMin", &CanvasObjectManipulation::zoomOutMin)
      .field("zoomOutMax", &CanvasObjectManipulation::zoomOutMax);
  r.add<IMP_OBJECT_Set>("IMP_OBJECT_Set")
      .field("m_ColorRollerGM", &IMP_OBJECT_Set::m_ColorRollerGM)
      .field("m_CanRollerGM", &IMP_OBJECT_Set::m_CanRollerGM)
      .field("m_BrushRollerGM", &IMP_OBJECT_Set::m_BrushRollerGM)
      .field("m_DrawingPanelGM", &IMP_OBJECT_Set::m_DrawingPanelGM)
      .field("m_ColorPanelGM", &IMP_OBJECT_Set::m_ColorPanelGM)
      .field("m_ExportGM", &IMP_OBJECT_Set::m_ExportGM)
      .field("m_ZoomPanControll", &IMP_OBJECT_Set::m_ZoomPanControll);
  r.add<ZoomPan>("ZoomPan")
      .field("OnSprite", &ZoomPan::OnSprite)
      .field("OffSprite", &ZoomPan::OffSprite)
      .field("m_IMP_OBJECT_Set_Script", &ZoomPan::m_IMP_OBJECT_Set_Script);
}

}  // namespace tw
