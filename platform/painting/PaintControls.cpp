/*
 * Binds button names to methods that either write the shared PaintSettings or pass the call to the
 * page on show. That page is looked up anew at each press, so no pointer to it is kept here that
 * could go stale.
 */
#include "platform/painting/PaintControls.hpp"

#include "platform/painting/ColoringPage.hpp"
#include "platform/painting/PaintSettings.hpp"

namespace tw {

PaintControls::PaintControls() {
  invokable("Undo", [this] { Undo(); });
  invokable("Redo", [this] { Redo(); });
  invokable("ClearPage", [this] { ClearPage(); });
  invokable("UseBrush", [this] { UseBrush(); });
  invokable("UseBucket", [this] { UseBucket(); });
  invokable("UseEraser", [this] { UseEraser(); });
  // The sizes 12, 28 and 60 all lie within the 4 to 160 that PaintSettings allows, so its clamp
  // leaves them unchanged.
  invokable("BrushSmall", [] { setBrushSize(kSmallBrush); });
  invokable("BrushMedium", [] { setBrushSize(kMediumBrush); });
  invokable("BrushLarge", [] { setBrushSize(kLargeBrush); });
}

void PaintControls::Undo() {
  // A null page means the press does nothing.
  if (ColoringPage* p = ColoringPage::shown(world())) p->Undo();
}

void PaintControls::Redo() {
  if (ColoringPage* p = ColoringPage::shown(world())) p->Redo();
}

void PaintControls::ClearPage() {
  if (ColoringPage* p = ColoringPage::shown(world())) p->ClearPage();
}

void PaintControls::UseBrush() { PaintSettings::tool = PaintTool::Brush; }
void PaintControls::UseBucket() { PaintSettings::tool = PaintTool::Bucket; }
void PaintControls::UseEraser() { PaintSettings::tool = PaintTool::Eraser; }
void PaintControls::setColor(const Color& c) { PaintSettings::color = c; }
void PaintControls::setBrushSize(float diameter) { PaintSettings::setBrushSize(diameter); }

}  // namespace tw
