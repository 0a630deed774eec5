#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/math/Vector3.hpp"
#include "engine/ui/RectTransform.hpp"

namespace tw {

// Drag-to-pan and pinch-to-zoom of the coloring canvas. Panning moves `canvasObject`; zooming
// scales the object this component sits on. Either sets GloabalVariable::m_IsMovingOrZooming so
// the gesture paints nothing; the flag clears 0.1 s after the finger lifts.
class CanvasObjectManipulation : public Component {
 public:
  Ref<GameObject> m_MainMenuDialog;  // while it is active, canvas gestures are ignored
  Ref<RectTransform> canvasObject;
  float moveSpeed = 5.0f;
  float zoomSpeed = 0.1f;  // not used by the gestures
  float zoomOutMin = 1.0f;
  float zoomOutMax = 8.0f;
  bool isDragging = false;
  Vector3 touchStart;    // last pointer position of the drag, screen pixels
  Vector3 initialScale;  // the canvas's local scale before the first frame

  // A move between frames must be longer than this to pan.
  static constexpr float kDragThreshold = 10.0f;
  static constexpr float kReleaseDelay = 0.1f;

  CanvasObjectManipulation();
  void Start() override;
  void Update() override;

  // One frame of pointer and touch input.
  void HandleInput();
  // Changes the zoom scale by `increment`, kept within [zoomOutMin, zoomOutMax].
  void zoom(float increment);
  // Lets finger movement paint again.
  void callLate();
};

}  // namespace tw
