/*
 * Defines the paint state shared by all pages; resetStatics repeats the starting values, so change
 * both together.
 */
#include "platform/painting/PaintSettings.hpp"

#include <algorithm>
#include <cmath>

namespace tw {

PaintTool PaintSettings::tool = PaintTool::Brush;
Color PaintSettings::color = Color(1.0f, 0.0f, 0.0f, 1.0f);
float PaintSettings::brushSize = kDefaultBrushSize;

void PaintSettings::setBrushSize(float size) {
  // NaN would pass through std::clamp unchanged, so a non-finite size keeps the old one.
  if (!std::isfinite(size)) return;
  brushSize = std::clamp(size, kMinBrushSize, kMaxBrushSize);
}

void PaintSettings::resetStatics() {
  tool = PaintTool::Brush;
  color = Color(1.0f, 0.0f, 0.0f, 1.0f);
  brushSize = kDefaultBrushSize;
}

}  // namespace tw
