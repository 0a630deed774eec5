#pragma once

#include "engine/core/Component.hpp"
#include "engine/ui/EventHandlers.hpp"

namespace tw {

// Sits beside a scroll view: while its list is dragged, GloabalVariable::m_IsScroling is set, so
// that the canvas's pan and zoom ignore the finger.
class ScrollRectListener : public Component, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
 public:
  void OnBeginDrag(PointerEventData& e) override;
  void OnDrag(PointerEventData& e) override;
  void OnEndDrag(PointerEventData& e) override;
};

}  // namespace tw
