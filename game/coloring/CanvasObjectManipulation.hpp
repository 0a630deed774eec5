#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/math/Vector2.hpp"
#include "engine/math/Vector3.hpp"
#include "engine/ui/RectTransform.hpp"
#include "game/coloring/ZoomPan.hpp"

namespace tw {

// Pan and zoom of the coloring canvas, in the two modes of the pan/zoom toggle `m_ZoomPan`. In
// paint mode one finger is the brush: it never pans, however fast it moves. In pan/zoom mode one
// finger pans and paints nothing, for as long as the mode lasts. In both, two fingers zoom about
// their midpoint and carry the page along with it, and the mouse wheel zooms about the pointer.
// Panning moves `canvasObject` by what the finger moved; zooming scales the object this component
// sits on; neither leaves the middle of the page's frame (its parent) uncovered. A pinch sets
// GloabalVariable::m_IsMovingOrZooming so that it paints nothing; the flag clears 0.1 s after the
// finger lifts, except in pan/zoom mode.
class CanvasObjectManipulation : public Component {
 public:
  Ref<GameObject> m_MainMenuDialog;  // while it is active, canvas gestures are ignored
  Ref<RectTransform> canvasObject;
  Ref<ZoomPan> m_ZoomPan;  // the toggle; without one the canvas stays in paint mode
  float moveSpeed = 1.0f;  // the page's move per pixel of the finger's: 1 follows the finger
  float zoomSpeed = 0.1f;  // not used by the gestures
  float zoomOutMin = 1.0f;
  float zoomOutMax = 8.0f;
  bool isDragging = false;
  Vector3 touchStart;    // last pointer position of the drag, screen pixels
  Vector3 initialScale;  // the canvas's local scale before the first frame

  static constexpr float kReleaseDelay = 0.1f;
  // Zoom added per pixel that the two fingers move apart.
  static constexpr float kPinchZoomPerPixel = 0.01f;
  // One notch of the mouse wheel zooms in (or out) by this factor.
  static constexpr float kWheelZoomFactor = 1.25f;

  CanvasObjectManipulation();
  void Start() override;
  void Update() override;

  // One frame of pointer, touch and wheel input.
  void HandleInput();
  // Changes the zoom scale by `increment`, kept within [zoomOutMin, zoomOutMax] (an infinite
  // one goes to the limit, one that is no number does nothing), then moves the page as far as it
  // must to cover the middle of its frame again.
  void zoom(float increment);
  // zoom(increment), keeping the point of the page under `screenPoint` where it is.
  void zoomAbout(float increment, Vector2 screenPoint);
  // Moves canvasObject by moveSpeed times a move of the finger in screen pixels.
  void pan(Vector2 screenDelta);
  // Lets finger movement paint again, unless pan/zoom mode is on.
  void callLate();
  // Back to the scale and place of before the first frame (the page at rest in its frame).
  void resetView();
  [[nodiscard]] bool panZoomMode() const;

 private:
  void pinch();
  void wheelZoom();
  void scaleBy(float increment);
  void moveCoveringFrameCentre(Vector2 screenDelta);
  [[nodiscard]] bool overFrame(Vector2 screenPoint) const;

  Vector2 initialPosition_;  // canvasObject's, before the first frame
  Vector3 restScale_;        // this object's, before the first frame
  bool started_ = false;
};

}  // namespace tw
