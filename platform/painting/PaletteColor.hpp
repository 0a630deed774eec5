#pragma once

#include "engine/core/Component.hpp"
#include "engine/math/Color.hpp"
#include "engine/ui/EventHandlers.hpp"

namespace tw {

// A palette swatch: a click makes its colour the one every page paints with.
class PaletteColor : public Component, public IPointerClickHandler {
 public:
  Color color = Color::black();

  void OnPointerClick(PointerEventData& e) override;
};

}  // namespace tw
