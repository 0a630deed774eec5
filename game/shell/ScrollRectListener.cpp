/*
 * Holds one shared flag true from the start of a drag to its end; it is not counted, so one list's
 * end clears it for all.
 */
#include "game/shell/ScrollRectListener.hpp"

#include "engine/core/Log.hpp"
#include "platform/painting/GloabalVariable.hpp"

namespace tw {

void ScrollRectListener::OnBeginDrag(PointerEventData&) {
  GloabalVariable::m_IsScroling = true;
  Debug::Log("ScrollRect Start Drag");
}

void ScrollRectListener::OnDrag(PointerEventData&) {
  GloabalVariable::m_IsScroling = true;
  Debug::Log("ScrollRect Dragging");
}

void ScrollRectListener::OnEndDrag(PointerEventData&) {
  GloabalVariable::m_IsScroling = false;
  Debug::Log("ScrollRect End Drag");
}

}  // namespace tw
