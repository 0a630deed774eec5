#pragma once

#include "engine/core/Object.hpp"
#include "engine/math/Vector2.hpp"

namespace tw {

class GameObject;

// What a pointer event carries: positions are screen pixels with y up.
struct PointerEventData {
  Vector2 position;
  Vector2 delta;          // since the previous event of this press
  Vector2 pressPosition;  // where the press began
  int pointerId = 0;
  bool dragging = false;
  Ref<GameObject> pointerPress;           // the object that got the press, if any
  Ref<GameObject> pointerCurrentRaycast;  // what is under the pointer now
};

// Interfaces a component implements to receive pointer events from the UI event pass. Events go
// to the first component along the path from the widget under the pointer up to the canvas that
// handles them, so a label inside a button sends its clicks to the button.
class IPointerDownHandler {
 public:
  virtual ~IPointerDownHandler() = default;
  virtual void OnPointerDown(PointerEventData& e) = 0;
};

class IPointerUpHandler {
 public:
  virtual ~IPointerUpHandler() = default;
  virtual void OnPointerUp(PointerEventData& e) = 0;
};

// A press and release on the same handler, without a drag taken by another one in between.
class IPointerClickHandler {
 public:
  virtual ~IPointerClickHandler() = default;
  virtual void OnPointerClick(PointerEventData& e) = 0;
};

class IBeginDragHandler {
 public:
  virtual ~IBeginDragHandler() = default;
  virtual void OnBeginDrag(PointerEventData& e) = 0;
};

class IDragHandler {
 public:
  virtual ~IDragHandler() = default;
  virtual void OnDrag(PointerEventData& e) = 0;
};

class IEndDragHandler {
 public:
  virtual ~IEndDragHandler() = default;
  virtual void OnEndDrag(PointerEventData& e) = 0;
};

}  // namespace tw
