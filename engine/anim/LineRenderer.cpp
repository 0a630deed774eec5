/*
 * Reads and writes single points of a line, both through one bounds check made before the vector
 * is touched.
 */
#include "engine/anim/LineRenderer.hpp"

#include <string>

namespace tw {

namespace {
void check(int index, std::size_t n) {
  // With three points, 0 to 2 pass and 3 throws.
  if (index < 0 || static_cast<std::size_t>(index) >= n)
    throw IndexOutOfRangeException("LineRenderer position " + std::to_string(index) + " out of " + std::to_string(n));
}
}  // namespace

void LineRenderer::SetPosition(int index, const Vector3& p) {
  check(index, positions.size());
  positions[static_cast<std::size_t>(index)] = p;
}

Vector3 LineRenderer::GetPosition(int index) const {
  check(index, positions.size());
  return positions[static_cast<std::size_t>(index)];
}

}  // namespace tw
