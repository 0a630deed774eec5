/*
 * Copies a swatch's colour into the shared paint settings.
 */
#include "platform/painting/PaletteColor.hpp"

#include "platform/painting/PaintSettings.hpp"

namespace tw {

void PaletteColor::Start() {
  // If several swatches are marked, the last to start wins.
  if (chosenAtStart) PaintSettings::color = color;
}

void PaletteColor::OnPointerClick(PointerEventData&) { PaintSettings::color = color; }

}  // namespace tw
