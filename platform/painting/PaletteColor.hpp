#pragma once

#include "engine/core/Component.hpp"
#include "engine/math/Color.hpp"
#include "engine/ui/EventHandlers.hpp"

namespace tw {

// A palette swatch: a click makes its colour the one every page paints with. The swatch marked
// `chosenAtStart` makes it so when its screen starts, so that a swatch shows as chosen from the
// first frame.
class PaletteColor : public Component, public IPointerClickHandler {
 public:
  Color color = Color::black();
  bool chosenAtStart = false;

  void Start() override;
  void OnPointerClick(PointerEventData& e) override;
};

}  // namespace tw
