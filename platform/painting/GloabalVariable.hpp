#pragma once

namespace tw {

// The two flags that keep gestures from painting (the name is spelled so). Plain statics read and
// written on the main thread only.
class GloabalVariable {
 public:
  // The canvas is being moved or zoomed, or painting is otherwise blocked: the painting layer
  // ignores finger movement while it is set. Starts set, so nothing paints before the first
  // release on the canvas.
  static bool m_IsMovingOrZooming;
  // A thumbnail list is being dragged; canvas gestures are ignored while it is set.
  static bool m_IsScroling;

  // Back to the values a fresh process starts with.
  static void resetStatics();
};

}  // namespace tw
