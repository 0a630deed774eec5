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
// not its inverse matrix: a zoomed parent is flattened to z scale 0, which has no inverse.
void moveOnScreen(RectTransform& rt, Vector2 d) {
  const Transform* parent = rt.parent();
  const Vector3 s = parent ? parent->lossyScale() : Vector3(1.0f, 1.0f, 1.0f);
  if (s.x == 0.0f || s.y == 0.0f) return;
  rt.setAnchoredPosition(rt.anchoredPosition() + Vector2(d.x / s.x, d.y / s.y));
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
  float s = transform()->localScale().x + increment;
  s = std::min(s, zoomOutMax);
  s = std::max(s, zoomOutMin);
  transform()->setLocalScale({s, s, 0.0f});
}

void CanvasObjectManipulation::zoomAbout(float increment, Vector2 screenPoint) {
  const float before = transform()->localScale().x;
  zoom(increment);
  const float after = transform()->localScale().x;
  if (before == 0.0f || after == before) return;
  // The scale grew about this object's pivot, carrying the point under the finger away from
  // it by (after / before); the page moves it back.
  const Vector2 pivot = transform()->position().xy();
  const Vector2 back = (screenPoint - pivot) * (1.0f - after / before);
  moveOnScreen(*canvasObject, back);
  keepFrameCentreCovered();
}

void CanvasObjectManipulation::pan(Vector2 screenDelta) {
  if (screenDelta == Vector2()) return;
  moveOnScreen(*canvasObject, screenDelta * moveSpeed);
  keepFrameCentreCovered();
}

// However far it is panned or zoomed out, the page covers the middle of its frame, so it can
// never be lost outside the frame it is clipped to.
void CanvasObjectManipulation::keepFrameCentreCovered() {
  const auto* frame = dynamic_cast<const RectTransform*>(canvasObject->parent());
  if (!frame) return;
  Vector3 f[4], c[4];
  frame->GetWorldCorners(f);
  canvasObject->GetWorldCorners(c);
  const auto into = [](float v, float lo, float hi) { return v < lo ? v - lo : (v > hi ? v - hi : 0.0f); };
  const float dx = into((f[0].x + f[2].x) * 0.5f, c[0].x, c[2].x);
  const float dy = into((f[0].y + f[2].y) * 0.5f, c[0].y, c[2].y);
  if (dx != 0.0f || dy != 0.0f) moveOnScreen(*canvasObject, {dx, dy});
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
