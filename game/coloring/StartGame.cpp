/*
 * A click switches to painting at once, while the main panel goes through a delayed call.
 */
#include "game/coloring/StartGame.hpp"

#include "platform/painting/GloabalVariable.hpp"

namespace tw {

StartGame::StartGame() {
  // The key has to equal the string given to Invoke, which names the method by text.
  invokable("callLate", [this] { callLate(); });
}

void StartGame::OnPointerClick(PointerEventData&) {
  Invoke("callLate", kHideDelay);
  m_IMP_OBJECT_Set_Script->ActivateFirstImage();
  m_HomeButtonGM->SetActive(true);
  m_SettingButtonGM->SetActive(false);
  m_IMP_OBJECT_Set_Script->m_Drawing_GM->SetActive(true);
  m_IMP_OBJECT_Set_Script->m_Color_GM->SetActive(true);
  GloabalVariable::m_IsMovingOrZooming = true;
}

void StartGame::callLate() { m_MainPanelGM->SetActive(false); }

}  // namespace tw
