#pragma once

#include <vector>

#include "engine/render/Rect.hpp"
#include "engine/ui/Affine2D.hpp"

namespace tw {

class Canvas;
class GameObject;

// One active object of a canvas as laid out now.
struct UiNode {
  GameObject* object = nullptr;
  Canvas* canvas = nullptr;  // the root canvas it belongs to
  Affine2D toScreen;         // its own space (canvas units) to screen pixels, y up
  Rect rect;                 // its rectangle in its own space
  bool clipped = false;      // inside a RectMask2D: only `clip` (screen pixels) shows
  PixelRect clip;
  int depth = 0;  // in the hierarchy below the canvas
};

// Lays out the given root canvases (placing their transforms and keeping every rectangle
// transform's local position in step) and lists their objects in drawing order: canvases by
// sorting order, then each hierarchy parent first, children in sibling order. Later nodes
// draw over earlier ones, so the topmost widget under a point is the last one containing it.
void layoutUi(const std::vector<Canvas*>& rootCanvases, std::vector<UiNode>& out);

}  // namespace tw
