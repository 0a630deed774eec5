#include "game/coloring/CanvasObjectManipulation.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Log.hpp"
#include "engine/input/Input.hpp"
#include "platform/painting/GloabalVariable.hpp"

namespace tw {

namespace {
// Moves a widget by screen pixels (world units on an overlay canvas) through its parent's scale,
// not its inverse matrix: a zoomed parent is flattened to z scale 0, which has no inverse. A move
// that would leave the widget nowhere (not finite) is not made.
void moveOnScreen(RectTransform& rt, Vector2 d) {
  const Transform* parent = rt.parent();
  const Vector3 s = parent ? parent->lossyScale() : Vector3(1.0f, 1.0f, 1.0f);
  if (s.x == 0.0f || s.y == 0.0f) return;
  const Vector2 to = rt.anchoredPosition() + Vector2(d.x / s.x, d.y / s.y);
  if (std::isfinite(to.x) && std::isfinite(to.y)) rt.setAnchoredPosition(to);
}

// v within the range from a to b (either way round: a mirrored page has its corners swapped),
// and 0 brought there when v is no number.
float clampedMove(float v, float a, float b) {
  return std::clamp(std::isnan(v) ? 0.0f : v, std::min(a, b), std::max(a, b));
}
}  // namespace

CanvasObjectManipulation::CanvasObjectManipulation() {
  invokable("callLate", [this] { callLate(); });
}

void CanvasObjectManipulation::Start() {
  initialScale = canvasObject->localScale();
  initialPosition_ = canvasObject->anchoredPosition();
  restScale_ = transform()->localScale();
  started_ = true;
}

void CanvasObjectManipulation::Update() {
  Debug::Log(std::string("GloabalVariable.m_IsMovingOrZooming ") +
             (GloabalVariable::m_IsMovingOrZooming ? "True" : "False"));
  if (GloabalVariable::m_IsScroling || m_MainMenuDialog->activeInHierarchy()) return;
  HandleInput();
}

bool CanvasObjectManipulation::panZoomMode() const { return m_ZoomPan && m_ZoomPan->isOn(); }

void CanvasObjectManipulation::HandleInput() {
  if (Input::GetMouseButtonDown(0)) {
    isDragging = true;
    touchStart = Input::mousePosition();
  } else if (Input::GetMouseButtonUp(0)) {
    isDragging = false;
    CancelInvoke("callLate");
    Invoke("callLate", kReleaseDelay);
  }

  const bool pinching = Input::touchCount() == 2;
  if (pinching) pinch();
  if (isDragging) {
    const Vector3 m = Input::mousePosition();
    // In paint mode the finger is the brush: only pan/zoom mode pans with one finger.
    if (!pinching && panZoomMode()) {
      pan(Vector2(m.x - touchStart.x, m.y - touchStart.y));
      GloabalVariable::m_IsMovingOrZooming = true;
    }
    touchStart = m;
  }
  wheelZoom();
}

void CanvasObjectManipulation::pinch() {
  const Touch a = Input::GetTouch(0), b = Input::GetTouch(1);
  const Vector2 prevA = a.position - a.deltaPosition, prevB = b.position - b.deltaPosition;
  const float prev = (prevA - prevB).magnitude();
  const float cur = (a.position - b.position).magnitude();
  GloabalVariable::m_IsMovingOrZooming = true;
  const Vector2 mid = (a.position + b.position) * 0.5f;
  pan(mid - (prevA + prevB) * 0.5f);
  zoomAbout((cur - prev) * kPinchZoomPerPixel, mid);
}

void CanvasObjectManipulation::wheelZoom() {
  const float notches = Input::mouseScrollDelta().y;
  if (notches == 0.0f) return;
  const Vector2 at = Input::mousePosition().xy();
  if (!overFrame(at)) return;
  const float s = transform()->localScale().x;
  zoomAbout(s * (std::pow(kWheelZoomFactor, notches) - 1.0f), at);
}

void CanvasObjectManipulation::zoom(float increment) {
  scaleBy(increment);
  moveCoveringFrameCentre({});
}

void CanvasObjectManipulation::scaleBy(float increment) {
  if (std::isnan(increment)) return;  // an infinite one zooms to a limit
  float s = transform()->localScale().x + increment;
  if (std::isnan(s)) s = zoomOutMin;
  s = std::min(s, zoomOutMax);
  s = std::max(s, zoomOutMin);
  transform()->setLocalScale({s, s, 0.0f});
}

void CanvasObjectManipulation::zoomAbout(float increment, Vector2 screenPoint) {
  const float before = transform()->localScale().x;
  scaleBy(increment);
  const float after = transform()->localScale().x;
  if (before == 0.0f || after == before) return;
  // The scale grew about this object's pivot, carrying the point under the finger away from
  // it by (after / before); the page moves it back.
  const Vector2 pivot = transform()->position().xy();
  moveCoveringFrameCentre((screenPoint - pivot) * (1.0f - after / before));
}

void CanvasObjectManipulation::pan(Vector2 screenDelta) {
  if (screenDelta == Vector2()) return;
  moveCoveringFrameCentre(screenDelta * moveSpeed);
}

// However far it is panned or zoomed out, the page covers the middle of its frame, so it can
// never be lost outside the frame it is clipped to. The move is cut to that before it is made
// rather than taken back after: a move of 1e20 pixels taken back would land wherever the
// rounding of such numbers leaves it, and one of infinity nowhere at all.
void CanvasObjectManipulation::moveCoveringFrameCentre(Vector2 screenDelta) {
  const auto* frame = dynamic_cast<const RectTransform*>(canvasObject->parent());
  if (!frame) {
    moveOnScreen(*canvasObject, screenDelta);
    return;
  }
  Vector3 f[4], c[4];
  frame->GetWorldCorners(f);
  canvasObject->GetWorldCorners(c);
  const float cx = (f[0].x + f[2].x) * 0.5f, cy = (f[0].y + f[2].y) * 0.5f;
  const Vector2 d{clampedMove(screenDelta.x, cx - c[2].x, cx - c[0].x),
                  clampedMove(screenDelta.y, cy - c[2].y, cy - c[0].y)};
  if (d != Vector2()) moveOnScreen(*canvasObject, d);
}

bool CanvasObjectManipulation::overFrame(Vector2 p) const {
  const auto* frame = dynamic_cast<const RectTransform*>(canvasObject->parent());
  if (!frame) return true;
  Vector3 f[4];
  frame->GetWorldCorners(f);
  return p.x >= f[0].x && p.x <= f[2].x && p.y >= f[0].y && p.y <= f[2].y;
}

void CanvasObjectManipulation::callLate() {
  if (!panZoomMode()) GloabalVariable::m_IsMovingOrZooming = false;
}

void CanvasObjectManipulation::resetView() {
  if (!started_) return;  // not shown yet, so still at rest
  transform()->setLocalScale(restScale_);
  canvasObject->setAnchoredPosition(initialPosition_);
}

}  // namespace tw
