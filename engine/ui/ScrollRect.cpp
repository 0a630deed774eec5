/*
 * Scrolls content by changing its anchoredPosition, from drags, flicks and normalized positions
 * alike. Each of these goes through setContentPosition(), which holds disabled axes still and
 * reports changes. offsetFor() compares the content's bounds with the view's and gives the
 * correction back inside; drags and LateUpdate() apply it according to movementType. During a drag
 * LateUpdate() only samples the speed into velocity, and after the release it uses that velocity
 * to coast or spring back.
 */
#include "engine/ui/ScrollRect.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/RectTransform.hpp"

namespace tw {

namespace {

// Resistance past the ends: the further out, the less the content follows.
float rubberDelta(float overStretching, float viewSize) {
  if (viewSize <= 0) return 0;
  // Approaches viewSize but never passes it: 100 out in a view of 200 gives (1 - 1/1.275) * 200,
  // about 43. The sign follows overStretching.
  return (1.0f - 1.0f / (std::fabs(overStretching) * 0.55f / viewSize + 1.0f)) * viewSize *
         (overStretching < 0 ? -1.0f : 1.0f);
}

// A critically damped spring towards `target` (as a smooth-damp does), over about `smoothTime`.
float smoothDamp(float current, float target, float& speed, float smoothTime, float dt) {
  smoothTime = std::max(0.0001f, smoothTime);
  const float omega = 2.0f / smoothTime;
  const float x = omega * dt;
  // A polynomial approximation of exp(-x), which stays stable for long frames.
  const float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  const float change = current - target;
  const float temp = (speed + omega * change) * dt;
  speed = (speed - omega * temp) * e;
  float out = target + (change + temp) * e;
  // Stops at the target once the step would reach or cross it, so the spring doesn't swing to the
  // other side.
  if ((target - current > 0) == (out > target)) {
    out = target;
    speed = 0;
  }
  return out;
}

}  // namespace

RectTransform* ScrollRect::view() const {
  if (RectTransform* v = viewport.get()) return v;
  return dynamic_cast<RectTransform*>(transform());
}

float ScrollRect::pixelsPerUnit() const {
  const Canvas* c = Canvas::of(gameObject());
  // Climbs from the canvas's parent, since asking again from the canvas's own object would return
  // the same canvas forever.
  while (c && !c->isRootCanvas())
    c = Canvas::of(c->transform()->parent() ? c->transform()->parent()->gameObject() : nullptr);
  return c ? c->scaleFactor() : 1.0f;
}

Rect ScrollRect::viewBounds() const {
  const RectTransform* v = view();
  return v ? v->rect() : Rect{};
}

Rect ScrollRect::contentBounds() const {
  RectTransform* c = content.get();
  if (!c) return {};
  const Rect r = c->rect();
  // The content's rectangle as its parent (normally the viewport) sees it.
  const Vector3& lp = c->localPosition();
  Rect b{lp.x + r.x * c->localScale().x, lp.y + r.y * c->localScale().y, r.width * c->localScale().x,
         r.height * c->localScale().y};
  // Content smaller than the view counts as view-sized, kept around the content's pivot.
  const Rect vb = viewBounds();
  const Vector2 pivot = c->pivot();
  // Content 60 wide in a view of 100 gains 40: pivot 0 adds it all on the right, pivot 0.5 adds 20
  // on each side. The bounds are thus never smaller than the view, which offsetFor() relies on to
  // correct one side at a time.
  if (b.width < vb.width) {
    const float extra = vb.width - b.width;
    b.x -= extra * pivot.x;
    b.width = vb.width;
  }
  if (b.height < vb.height) {
    const float extra = vb.height - b.height;
    b.y -= extra * pivot.y;
    b.height = vb.height;
  }
  return b;
}

Vector2 ScrollRect::offsetFor(Vector2 delta) const {
  Vector2 offset;
  if (movementType == MovementType::Unrestricted) return offset;
  const Rect vb = viewBounds();
  const Rect cb = contentBounds();
  const float minX = cb.xMin() + delta.x, maxX = cb.xMax() + delta.x;
  const float minY = cb.yMin() + delta.y, maxY = cb.yMax() + delta.y;
  if (horizontal) {
    // A gap at the left gives a negative offset: view from -50, content from -30, offset -20.
    if (vb.xMin() - minX < -0.001f)
      offset.x = vb.xMin() - minX;
    else if (vb.xMax() - maxX > 0.001f)
      offset.x = vb.xMax() - maxX;
  }
  if (vertical) {
    if (vb.yMax() - maxY > 0.001f)
      offset.y = vb.yMax() - maxY;
    else if (vb.yMin() - minY < -0.001f)
      offset.y = vb.yMin() - minY;
  }
  return offset;
}

void ScrollRect::setContentPosition(Vector2 p) {
  RectTransform* c = content.get();
  if (!c) return;
  const Vector2 now = c->anchoredPosition();
  if (!horizontal) p.x = now.x;
  if (!vertical) p.y = now.y;
  // No move means no onValueChanged call.
  if (p == now) return;
  c->setAnchoredPosition(p);
  if (onValueChanged) world().guarded([&] { onValueChanged(normalizedPosition()); });
}

void ScrollRect::OnBeginDrag(PointerEventData& e) {
  if (!content.get()) return;
  velocity = {};
  dragging_ = true;
  // The pointer's travel counts from the press, so the threshold distance is not lost.
  pointerStart_ = e.pressPosition;
  contentStart_ = content->anchoredPosition();
}

void ScrollRect::OnDrag(PointerEventData& e) {
  if (!dragging_ || !content.get()) return;
  const float k = pixelsPerUnit();
  // Worked out from the drag's start, not from the last position, so resistance doesn't build up
  // over events. At scale 2, 60 pixels of travel are 30 units.
  Vector2 position = contentStart_ + (e.position - pointerStart_) / (k > 0 ? k : 1.0f);
  // The bounds are measured where the content is now, so the argument is the step from there.
  const Vector2 offset = offsetFor(position - content->anchoredPosition());
  position += offset;
  if (movementType == MovementType::Elastic) {
    const Rect vb = viewBounds();
    // position already sits at the end here; subtracting the damped offset, which points inwards,
    // lets the content back out by the reduced amount.
    if (offset.x != 0) position.x -= rubberDelta(offset.x, vb.width);
    if (offset.y != 0) position.y -= rubberDelta(offset.y, vb.height);
  }
  setContentPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData&) { dragging_ = false; }

void ScrollRect::OnDisable() {
  dragging_ = false;
  velocity = {};
  // Keeps the first update after re-enabling from reading a speed out of an old position.
  hasPrevious_ = false;
}

void ScrollRect::LateUpdate() {
  RectTransform* c = content.get();
  if (!c) return;
  const float dt = world().time().unscaledDeltaTime;
  const Vector2 offset = offsetFor({});
  if (!dragging_ && (offset != Vector2{} || velocity != Vector2{})) {
    Vector2 position = c->anchoredPosition();
    float* pos[2] = {&position.x, &position.y};
    float* vel[2] = {&velocity.x, &velocity.y};
    const float off[2] = {offset.x, offset.y};
    // Each axis springs, coasts or stops by itself. Raising decelerationRate to dt makes slowing
    // independent of frame rate: 0.135 leaves about 0.37 of the speed after half a second.
    for (int axis = 0; axis < 2; ++axis) {
      if (movementType == MovementType::Elastic && off[axis] != 0) {
        *pos[axis] = smoothDamp(*pos[axis], *pos[axis] + off[axis], *vel[axis], elasticity, dt);
        if (std::fabs(*vel[axis]) < 1.0f) *vel[axis] = 0;
      } else if (inertia) {
        *vel[axis] *= std::pow(decelerationRate, dt);
        // The decay alone only approaches zero, so a slow remainder is cut off.
        if (std::fabs(*vel[axis]) < 1.0f) *vel[axis] = 0;
        *pos[axis] += *vel[axis] * dt;
      } else {
        *vel[axis] = 0;
      }
    }
    if (movementType == MovementType::Clamped) {
      // Tests the new position before it is applied, and an axis that hits an end loses its speed.
      const Vector2 fix = offsetFor(position - c->anchoredPosition());
      position += fix;
      if (fix.x != 0) velocity.x = 0;
      if (fix.y != 0) velocity.y = 0;
    }
    setContentPosition(position);
  }
  if (dragging_ && inertia && dt > 0 && hasPrevious_) {
    // Follow the drag's recent speed for the flick at release.
    const Vector2 speed = (c->anchoredPosition() - previousPosition_) / dt;
    // Blends over several frames, so one uneven frame doesn't decide the flick: dt 0.02 takes a
    // fifth of the new speed, 0.1 or more takes it all.
    const float t = std::min(1.0f, dt * 10.0f);
    velocity = velocity + (speed - velocity) * t;
  }
  // Recorded outside drags too, so a drag's first frame has a position to compare with.
  previousPosition_ = c->anchoredPosition();
  hasPrevious_ = true;
}

Vector2 ScrollRect::normalizedPosition() const {
  const Rect vb = viewBounds(), cb = contentBounds();
  auto axis = [](float viewMin, float viewSize, float contentMin, float contentSize) {
    const float range = contentSize - viewSize;
    // With nothing to scroll, dividing by the range would be meaningless; the result is one end or
    // the other.
    if (range <= 0.001f) return viewMin > contentMin ? 1.0f : 0.0f;
    return (viewMin - contentMin) / range;
  };
  return {axis(vb.xMin(), vb.width, cb.xMin(), cb.width), axis(vb.yMin(), vb.height, cb.yMin(), cb.height)};
}

void ScrollRect::setNormalizedPosition(Vector2 p) {
  RectTransform* c = content.get();
  if (!c) return;
  const Rect vb = viewBounds(), cb = contentBounds();
  Vector2 position = c->anchoredPosition();
  const float rangeX = cb.width - vb.width, rangeY = cb.height - vb.height;
  // Inverts normalizedPosition(). View from -50, content -100..200, range 200: p.x = 0.5 wants the
  // left edge at -150, a shift of -50. p isn't clamped here.
  if (rangeX > 0) position.x += (vb.xMin() - p.x * rangeX) - cb.xMin();
  if (rangeY > 0) position.y += (vb.yMin() - p.y * rangeY) - cb.yMin();
  setContentPosition(position);
}

void ScrollRect::setHorizontalNormalizedPosition(float v) { setNormalizedPosition({v, normalizedPosition().y}); }

void ScrollRect::setVerticalNormalizedPosition(float v) { setNormalizedPosition({normalizedPosition().x, v}); }

}  // namespace tw
