#pragma once

namespace tw {

// What a finger on a coloring page does.
enum class PaintTool { Brush = 0, Bucket = 1, Eraser = 2 };

}  // namespace tw
