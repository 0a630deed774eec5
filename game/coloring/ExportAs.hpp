#pragma once

#include "engine/core/Component.hpp"
#include "engine/ui/EventHandlers.hpp"
#include "game/coloring/IMP_OBJECT_Set.hpp"

namespace tw {

// The export button: puts the page back at its rest scale and place, then captures, saves and
// shares it through the SaveCanvasAsJPEG beside the controller.
class ExportAs : public Component, public IPointerClickHandler {
 public:
  Ref<IMP_OBJECT_Set> m_IMP_OBJECT_Set_Script;

  void OnPointerClick(PointerEventData& e) override;
};

}  // namespace tw
