#pragma once

#include "engine/core/Component.hpp"
#include "engine/math/Color.hpp"
#include "platform/painting/PaintSettings.hpp"

namespace tw {

// What the screen's paint buttons call: the tool, the colour and the brush size for every page,
// and undo, redo and clear for the page shown now. Buttons reach the methods by name ("Undo",
// "Redo", "ClearPage", "UseBrush", "UseBucket", "UseEraser", and the brush sizes "BrushSmall",
// "BrushMedium", "BrushLarge").
class PaintControls : public Component {
 public:
  // Brush diameters of the size buttons, in page pixels.
  static constexpr float kSmallBrush = 12.0f;
  static constexpr float kMediumBrush = PaintSettings::kDefaultBrushSize;
  static constexpr float kLargeBrush = 60.0f;

  PaintControls();

  void Undo();
  void Redo();
  void ClearPage();
  void UseBrush();
  void UseBucket();
  void UseEraser();
  static void setColor(const Color& c);
  static void setBrushSize(float diameter);
};

}  // namespace tw
