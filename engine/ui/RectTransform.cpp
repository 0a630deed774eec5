/*
 * Computes widget rectangles from anchors, pivot and sizeDelta, and writes the resulting local
 * position. Setters first call sync() to absorb outside moves, change a value, then relayout()
 * finds the parent's rectangle and layoutIn() places this one. placed_ is the link between the two
 * directions: a local position that differs from it was set by someone else.
 */
#include "engine/ui/RectTransform.hpp"

#include <utility>

#include "engine/core/GameObject.hpp"
#include "engine/ui/Canvas.hpp"

namespace tw {

namespace {
Vector2 mul(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
bool isRootCanvasObject(const Transform& t) {
  const auto* c = t.gameObject()->GetComponent<Canvas>();
  return c && c->isRootCanvas();
}
}  // namespace

void RectTransform::sync() const {
  const Vector3& lp = localPosition();
  const Vector2 now{lp.x, lp.y};
  if (now == placed_) return;
  // Someone moved the transform: the rectangle moves with it.
  anchoredPosition_ += now - placed_;
  placed_ = now;
}

Rect RectTransform::rectIn(const Rect& parentRect) const {
  // With a parent 200 wide, anchors 0.25 to 0.75 and sizeDelta 20, the width is 200 * 0.5 + 20 =
  // 120; pivot 0.5 puts x at -60.
  const Vector2 size = mul(parentRect.size(), anchorMax_ - anchorMin_) + sizeDelta_;
  return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

Rect RectTransform::rectOf(const Transform& t) {
  // Checked before the RectTransform case, as a root canvas takes its size from the screen and not
  // from its anchors. This also ends the recursion.
  if (isRootCanvasObject(t)) return t.gameObject()->GetComponent<Canvas>()->canvasRect();
  const Rect parent = t.parent() ? rectOf(*t.parent()) : Rect{};
  if (const auto* rt = dynamic_cast<const RectTransform*>(&t)) return rt->rectIn(parent);
  return parent;
}

// Needs no sync(): the rectangle is relative to the pivot, so anchoredPosition plays no part in
// it.
Rect RectTransform::rect() const { return rectOf(*this); }

void RectTransform::layoutIn(const Rect& parentRect) {
  sync();
  // The reference point lies between the anchors in proportion to the pivot: in a parent spanning
  // -100..100 with anchors 0 and 1, pivot 0.25 gives -50.
  const Vector2 anchorRef =
      parentRect.min() + mul(parentRect.size(), anchorMin_ + mul(anchorMax_ - anchorMin_, pivot_));
  const Vector2 p = anchorRef + anchoredPosition_;
  const Vector3& lp = localPosition();
  if (lp.x != p.x || lp.y != p.y) setLocalPosition({p.x, p.y, lp.z});
  placed_ = p;
}

void RectTransform::adoptPlacement() {
  const Vector3& lp = localPosition();
  placed_ = {lp.x, lp.y};
}

void RectTransform::relayout() {
  if (layoutHeld_) {
    layoutPending_ = true;
    return;
  }
  // A root canvas is positioned by Canvas::placeRoot().
  if (isRootCanvasObject(*this)) return;
  layoutIn(parent() ? rectOf(*parent()) : Rect{});
}

void RectTransform::releaseLayout() {
  // Cleared before relayout(), which would otherwise only mark the layout pending again.
  layoutHeld_ = false;
  if (std::exchange(layoutPending_, false)) relayout();
}

void RectTransform::setAnchorMin(Vector2 v) {
  sync();
  anchorMin_ = v;
  relayout();
}

void RectTransform::setAnchorMax(Vector2 v) {
  sync();
  anchorMax_ = v;
  relayout();
}

void RectTransform::setPivot(Vector2 v) {
  sync();
  pivot_ = v;
  relayout();
}

void RectTransform::setSizeDelta(Vector2 v) {
  sync();
  sizeDelta_ = v;
  relayout();
}

Vector2 RectTransform::anchoredPosition() const {
  sync();
  return anchoredPosition_;
}

void RectTransform::setAnchoredPosition(Vector2 v) {
  // Folds an outside move into the old value, which v then replaces; left until layoutIn(), the
  // move would be added on top of v.
  sync();
  anchoredPosition_ = v;
  relayout();
}

// offsetMin = anchoredPosition - sizeDelta * pivot; offsetMax = anchoredPosition + sizeDelta * (1 - pivot).
Vector2 RectTransform::offsetMin() const { return anchoredPosition() - mul(sizeDelta_, pivot_); }

Vector2 RectTransform::offsetMax() const { return anchoredPosition() + mul(sizeDelta_, Vector2{1, 1} - pivot_); }

void RectTransform::setOffsetMin(Vector2 v) {
  // Moves one corner and keeps the opposite one. With size 100, pivot 0.5 and position 0, changing
  // x from -50 to -30 gives size 80 and position 10, so offsetMax stays 50.
  const Vector2 offset = v - offsetMin();
  sizeDelta_ -= offset;
  anchoredPosition_ += mul(offset, Vector2{1, 1} - pivot_);
  relayout();
}

void RectTransform::setOffsetMax(Vector2 v) {
  const Vector2 offset = v - offsetMax();
  sizeDelta_ += offset;
  anchoredPosition_ += mul(offset, pivot_);
  relayout();
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
  sync();
  const int axis = (edge == Edge::Top || edge == Edge::Bottom) ? 1 : 0;
  const bool fromEnd = edge == Edge::Top || edge == Edge::Right;
  const float anchor = fromEnd ? 1.0f : 0.0f;
  auto at = [axis](Vector2& v) -> float& { return axis == 0 ? v.x : v.y; };
  at(anchorMin_) = anchor;
  at(anchorMax_) = anchor;
  at(sizeDelta_) = size;
  const float p = at(pivot_);
  // Right edge, inset 10, size 40, pivot 0.5: -10 - 20 = -30, which leaves the rectangle's right
  // side 10 inside the parent.
  at(anchoredPosition_) = fromEnd ? -inset - size * (1.0f - p) : inset + size * p;
  relayout();
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
  sync();
  const Rect parent = this->parent() ? rectOf(*this->parent()) : Rect{};
  // Takes off what the anchors already contribute: size 150 in a parent 200 wide with anchors 0
  // and 1 needs sizeDelta -50.
  if (axis == Axis::Horizontal)
    sizeDelta_.x = size - parent.width * (anchorMax_.x - anchorMin_.x);
  else
    sizeDelta_.y = size - parent.height * (anchorMax_.y - anchorMin_.y);
  relayout();
}

void RectTransform::GetWorldCorners(Vector3 corners[4]) const {
  const Rect r = rect();
  const Matrix4x4 m = localToWorldMatrix();
  corners[0] = m.MultiplyPoint3x4({r.xMin(), r.yMin(), 0});
  corners[1] = m.MultiplyPoint3x4({r.xMin(), r.yMax(), 0});
  corners[2] = m.MultiplyPoint3x4({r.xMax(), r.yMax(), 0});
  corners[3] = m.MultiplyPoint3x4({r.xMax(), r.yMin(), 0});
}

}  // namespace tw
