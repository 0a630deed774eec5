#include "platform/painting/PaletteColor.hpp"

#include "platform/painting/PaintSettings.hpp"

namespace tw {

void PaletteColor::OnPointerClick(PointerEventData&) { PaintSettings::color = color; }

}  // namespace tw
