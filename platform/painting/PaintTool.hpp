#pragma once

#include "engine/core/EnumNames.hpp"

namespace tw {

// What a finger on a coloring page does.
enum class PaintTool { Brush = 0, Bucket = 1, Eraser = 2 };

template <>
struct EnumNames<PaintTool> {
  static constexpr bool flags = false;
  static constexpr EnumName<PaintTool> table[] = {
      {"Brush", PaintTool::Brush}, {"Bucket", PaintTool::Bucket}, {"Eraser", PaintTool::Eraser}};
};

}  // namespace tw
