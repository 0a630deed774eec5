#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/ui/EventHandlers.hpp"
#include "game/coloring/IMP_OBJECT_Set.hpp"

namespace tw {

// The start button: hides the main panel (0.1 s later), opens page "_1" and the paint areas.
// The tap that pressed it paints nothing: painting waits for the next release on the canvas.
class StartGame : public Component, public IPointerClickHandler {
 public:
  Ref<GameObject> m_MainPanelGM;
  Ref<IMP_OBJECT_Set> m_IMP_OBJECT_Set_Script;
  Ref<GameObject> m_HomeButtonGM;
  Ref<GameObject> m_SettingButtonGM;

  static constexpr float kHideDelay = 0.1f;

  StartGame();
  void OnPointerClick(PointerEventData& e) override;
  void callLate();
};

}  // namespace tw
