#include "game/coloring/CanvasObjectManipulation.hpp"

#include <algorithm>
#include <string>

#include "engine/core/Log.hpp"
#include "engine/core/Time.hpp"
#include "engine/input/Input.hpp"
#include "platform/painting/GloabalVariable.hpp"

namespace tw {

CanvasObjectManipulation::CanvasObjectManipulation() {
  invokable("callLate", [this] { callLate(); });
}

void CanvasObjectManipulation::Start() { initialScale = canvasObject->localScale(); }

void CanvasObjectManipulation::Update() {
  Debug::Log(std::string("GloabalVariable.m_IsMovingOrZooming ") +
             (GloabalVariable::m_IsMovingOrZooming ? "True" : "False"));
  if (GloabalVariable::m_IsScroling || m_MainMenuDialog->activeInHierarchy()) return;
  HandleInput();
}

void CanvasObjectManipulation::HandleInput() {
  if (Input::GetMouseButtonDown(0)) {
    isDragging = true;
    touchStart = Input::mousePosition();
  } else if (Input::GetMouseButtonUp(0)) {
    isDragging = false;
    CancelInvoke("callLate");
    Invoke("callLate", kReleaseDelay);
  }

  if (Input::touchCount() == 2) {
    const Touch a = Input::GetTouch(0), b = Input::GetTouch(1);
    const Vector2 prevA = a.position - a.deltaPosition, prevB = b.position - b.deltaPosition;
    const float prev = (prevA - prevB).magnitude();
    const float cur = (a.position - b.position).magnitude();
    GloabalVariable::m_IsMovingOrZooming = true;
    zoom((cur - prev) * 0.01f);
  }

  if (isDragging) {
    const Vector3 m = Input::mousePosition();
    const float dx = m.x - touchStart.x, dy = m.y - touchStart.y;
    if (Vector2(dx, dy).magnitude() > kDragThreshold) {
      const float dt = Time::deltaTime();
      canvasObject->setAnchoredPosition(canvasObject->anchoredPosition() +
                                        Vector2(dx * moveSpeed * dt, dy * moveSpeed * dt));
      GloabalVariable::m_IsMovingOrZooming = true;
    }
    touchStart = m;
  }
}

void CanvasObjectManipulation::zoom(float increment) {
  float s = transform()->localScale().x + increment;
  s = std::min(s, zoomOutMax);
  s = std::max(s, zoomOutMin);
  transform()->setLocalScale({s, s, 0.0f});
}

void CanvasObjectManipulation::callLate() { GloabalVariable::m_IsMovingOrZooming = false; }

}  // namespace tw
