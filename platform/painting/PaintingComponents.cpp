#include "platform/painting/PaintingComponents.hpp"

#include "engine/content/ComponentRegistry.hpp"
#include "platform/painting/ColoringPage.hpp"
#include "platform/painting/PaintControls.hpp"
#include "platform/painting/PaletteColor.hpp"

namespace tw {

void registerPaintingComponents(ComponentRegistry& r) {
  r.add<ColoringPage>("ColoringPage")
      .field("pictureName", &ColoringPage::pictureName)
      .field("canvasWidth", &ColoringPage::canvasWidth)
      .field("canvasHeight", &ColoringPage::canvasHeight);
  r.add<PaintControls>("PaintControls");
  r.add<PaletteColor>("PaletteColor").field("color", &PaletteColor::color);
}

}  // namespace tw
