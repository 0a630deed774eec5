#pragma once

namespace tw {

// Where text sits in its rectangle (or, for 3D text, on its object's origin).
enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight
};

}  // namespace tw
