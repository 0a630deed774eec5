#pragma once

#include "engine/core/Transform.hpp"
#include "engine/math/Vector2.hpp"
#include "engine/render/Rect.hpp"

namespace tw {

class Canvas;

// The transform of a UI widget: a rectangle placed against its parent's rectangle. The anchors
// are points of the parent's rectangle (0..1 of it); the rectangle stretches between them plus
// sizeDelta, and its pivot sits at anchoredPosition from the anchors' reference point. Units are
// canvas units. The local position is kept in step with these values (moving the transform moves
// anchoredPosition by as much), so world positions of widgets on an overlay canvas are screen
// pixels. A plain transform inside a canvas has its parent's rectangle.
class RectTransform : public Transform {
 public:
  enum class Edge { Left = 0, Right = 1, Top = 2, Bottom = 3 };
  enum class Axis { Horizontal = 0, Vertical = 1 };

  [[nodiscard]] Vector2 anchorMin() const { return anchorMin_; }
  void setAnchorMin(Vector2 v);
  [[nodiscard]] Vector2 anchorMax() const { return anchorMax_; }
  void setAnchorMax(Vector2 v);
  [[nodiscard]] Vector2 pivot() const { return pivot_; }
  void setPivot(Vector2 v);
  [[nodiscard]] Vector2 sizeDelta() const { return sizeDelta_; }
  void setSizeDelta(Vector2 v);
  [[nodiscard]] Vector2 anchoredPosition() const;
  void setAnchoredPosition(Vector2 v);
  // Corners relative to the anchor corners.
  [[nodiscard]] Vector2 offsetMin() const;
  void setOffsetMin(Vector2 v);
  [[nodiscard]] Vector2 offsetMax() const;
  void setOffsetMax(Vector2 v);

  // The rectangle in this transform's own space (the pivot at the origin), canvas units.
  [[nodiscard]] Rect rect() const;
  // Anchors on one edge of the parent, `inset` in from it, `size` long along that axis.
  void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);
  void SetSizeWithCurrentAnchors(Axis axis, float size);
  // Lower-left, upper-left, upper-right, lower-right, in world space (screen pixels on an overlay).
  void GetWorldCorners(Vector3 corners[4]) const;

  // The rectangle of any transform in its own space: a root canvas's whole canvas, a rectangle
  // transform's own, and for a plain transform its parent's.
  [[nodiscard]] static Rect rectOf(const Transform& t);
  // This rectangle, in its own space, for a given parent rectangle.
  [[nodiscard]] Rect rectIn(const Rect& parentRect) const;
  // Places this rectangle in a parent rectangle: its local position follows.
  void layoutIn(const Rect& parentRect);
  // The canvas has just placed this (root) transform itself.
  void adoptPlacement();
  // Between the two, setting the rectangle's values lays it out once, at the release, rather than
  // at each value (a file or a copy sets five in a row, each a walk up to the canvas): the same
  // values and the same local position at the end.
  void holdLayout() { layoutHeld_ = true; }
  void releaseLayout();

 private:
  void sync() const;
  void relayout();

  Vector2 anchorMin_{0.5f, 0.5f};
  Vector2 anchorMax_{0.5f, 0.5f};
  Vector2 pivot_{0.5f, 0.5f};
  Vector2 sizeDelta_{100.0f, 100.0f};
  // Adopted from outside moves of the local position by sync(), hence mutable.
  mutable Vector2 anchoredPosition_{0.0f, 0.0f};
  mutable Vector2 placed_{0.0f, 0.0f};  // the local x, y this transform last set itself
  bool layoutHeld_ = false;
  bool layoutPending_ = false;  // a value was set while the layout was held
};

}  // namespace tw
