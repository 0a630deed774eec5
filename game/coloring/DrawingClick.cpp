/*
 * Uses the thumbnail's object name as the key to its page, and keeps the tap count in PlayerPrefs.
 */
#include "game/coloring/DrawingClick.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/prefs/PlayerPrefs.hpp"
#include "game/shell/ZU_SceneManager.hpp"

namespace tw {

DrawingClick::DrawingClick() {
  invokable("callLate", [this] { callLate(); });
}

void DrawingClick::OnPointerClick(PointerEventData&) {
  const std::string name = gameObject()->name();
  m_IMP_OBJECT_Set_Script->initialise_ColorBook(name);
  Debug::Log("TRANSFORM NAME " + name);
  const int count = PlayerPrefs::GetInt(kSelectCountKey, 0);
  // The first four clicks take the stored count from 0 to 4; from the fifth on it stays at 4 and
  // callNotificationRequest runs instead.
  if (count >= kSelectCountCap)
    m_IMP_OBJECT_Set_Script->sceneManager->callNotificationRequest();
  else
    PlayerPrefs::SetInt(kSelectCountKey, count + 1);
}

void DrawingClick::callLate() { m_IMP_OBJECT_Set_Script->initialise_ColorBook(gameObject()->name()); }

}  // namespace tw
