#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/ui/Image.hpp"

namespace tw {

// The coloring book screen's controller. Holds the paint controls, shown and hidden together,
// and the pan/zoom toggle's image.
class IMP_OBJECT_Set : public Component {
 public:
  Ref<GameObject> m_ColorRollerGM;
  Ref<GameObject> m_CanRollerGM;
  Ref<GameObject> m_BrushRollerGM;
  Ref<GameObject> m_DrawingPanelGM;
  Ref<GameObject> m_ColorPanelGM;
  Ref<GameObject> m_ExportGM;
  Ref<Image> m_ZoomPanControll;

  // The six paint controls, always in this order.
  void Activate_PaintControl();
  void Deactivate_PaintControl();
};

}  // namespace tw
