/*
 * Holds a line's points, width and colour as plain data, open to direct edits or index-checked
 * access.
 */
#pragma once

#include <vector>

#include "engine/core/Component.hpp"
#include "engine/math/Color.hpp"
#include "engine/math/Vector3.hpp"

namespace tw {

// A line through world points.
class LineRenderer : public Component {
 public:
  std::vector<Vector3> positions;
  float width = 0.1f;
  Color color = Color::red();

  [[nodiscard]] int positionCount() const { return static_cast<int>(positions.size()); }
  // Shrinking drops points from the end; a negative count clears the line instead of becoming a
  // huge size.
  void setPositionCount(int n) { positions.resize(static_cast<std::size_t>(n < 0 ? 0 : n)); }
  // Throws IndexOutOfRangeException outside 0..positionCount-1.
  void SetPosition(int index, const Vector3& p);
  [[nodiscard]] Vector3 GetPosition(int index) const;
};

}  // namespace tw
