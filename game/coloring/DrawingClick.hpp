#pragma once

#include "engine/core/Component.hpp"
#include "engine/ui/EventHandlers.hpp"
#include "game/coloring/IMP_OBJECT_Set.hpp"

namespace tw {

// On a thumbnail image: a click opens the page of the same name and counts the tap.
class DrawingClick : public Component, public IPointerClickHandler {
 public:
  Ref<IMP_OBJECT_Set> m_IMP_OBJECT_Set_Script;

  static constexpr const char* kSelectCountKey = "SELECT_COUNT";
  static constexpr int kSelectCountCap = 4;

  DrawingClick();
  void OnPointerClick(PointerEventData& e) override;
  // The page switch of a click without the counting; nothing schedules it.
  void callLate();
};

}  // namespace tw
