/*
 * Looks the saver up on the controller's object at each click and throws if there is none, by
 * which time the view is already reset.
 */
#include "game/coloring/ExportAs.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "game/shell/SaveCanvasAsJPEG.hpp"

namespace tw {

void ExportAs::OnPointerClick(PointerEventData&) {
  m_IMP_OBJECT_Set_Script->resetImage();
  auto* saver = m_IMP_OBJECT_Set_Script->gameObject()->GetComponent<SaveCanvasAsJPEG>();
  if (!saver) throw MissingReferenceException("ExportAs: no SaveCanvasAsJPEG beside the coloring book controller");
  saver->SaveCanvasAsJPEG_CALL();
}

}  // namespace tw
