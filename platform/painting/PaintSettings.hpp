#pragma once

#include "engine/math/Color.hpp"
#include "platform/painting/PaintTool.hpp"

namespace tw {

// The tool, colour and brush size that every coloring page paints with; the palette and tool
// buttons of the screen set them. Shared by all pages, as one set of controls serves them all.
class PaintSettings {
 public:
  static constexpr float kMinBrushSize = 4.0f;
  static constexpr float kMaxBrushSize = 160.0f;
  // The medium size of the screen's brush buttons, so that one of them shows as chosen.
  static constexpr float kDefaultBrushSize = 28.0f;

  static PaintTool tool;
  static Color color;
  // Diameter of the brush in page pixels.
  static float brushSize;

  // Keeps a slider's value inside the brush's range.
  static void setBrushSize(float size);
  static void resetStatics();
};

}  // namespace tw
