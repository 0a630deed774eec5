/*
 * Gives each painting component a name and ties its scene field names to members by pointer, so a
 * member can be renamed in code while its string stays as the scenes have it.
 */
#include "platform/painting/PaintingComponents.hpp"

#include "engine/content/ComponentRegistry.hpp"
#include "platform/painting/ChosenMark.hpp"
#include "platform/painting/ColoringPage.hpp"
#include "platform/painting/PaintControls.hpp"
#include "platform/painting/PaletteColor.hpp"

namespace tw {

void registerPaintingComponents(ComponentRegistry& r) {
  r.add<ColoringPage>("ColoringPage")
      .field("pictureName", &ColoringPage::pictureName)
      .field("canvasWidth", &ColoringPage::canvasWidth)
      .field("canvasHeight", &ColoringPage::canvasHeight);
  // Has no fields to register: what it sets lives in the statics of PaintSettings, and its brush
  // sizes are constants.
  r.add<PaintControls>("PaintControls");
  r.add<PaletteColor>("PaletteColor")
      .field("color", &PaletteColor::color)
      .field("chosenAtStart", &PaletteColor::chosenAtStart);
  r.add<ChosenMark>("ChosenMark")
      .field("setting", &ChosenMark::setting)
      .field("tool", &ChosenMark::tool)
      .field("brushSize", &ChosenMark::brushSize)
      .field("raisedScale", &ChosenMark::raisedScale);
}

}  // namespace tw
