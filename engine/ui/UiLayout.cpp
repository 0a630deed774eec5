/*
 * Works out where the active objects of the root canvases land on the screen. layoutUi filters and
 * sorts the canvases and pushes a node for each root, then visit goes down depth first, handing
 * each child its parent's matrix, rectangle and clip. The order of pushing is the drawing order
 * that raycasts and the renderer rely on.
 */
#include "engine/ui/UiLayout.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "engine/math/Mathf.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/RectMask2D.hpp"
#include "engine/ui/RectTransform.hpp"

namespace tw {

namespace {

// Takes the upright box around the four transformed corners, so a turned mask clips to its bounds,
// not its shape: a 100 by 100 square turned 45 degrees clips to about 141 by 141.
PixelRect screenBounds(const Affine2D& m, const Rect& r) {
  const Vector2 c[4] = {m.apply({r.xMin(), r.yMin()}), m.apply({r.xMax(), r.yMin()}), m.apply({r.xMax(), r.yMax()}),
                        m.apply({r.xMin(), r.yMax()})};
  float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
  for (const Vector2& p : c) {
    x0 = std::min(x0, p.x);
    x1 = std::max(x1, p.x);
    y0 = std::min(y0, p.y);
    y1 = std::max(y1, p.y);
  }
  // Clamping first keeps huge coordinates within the range of int.
  auto px = [](float v) { return static_cast<int>(std::lround(std::clamp(v, -1e8f, 1e8f))); };
  return {px(x0), px(y0), px(x1), px(y1)};
}

// The turn about the view axis of a widget; UI ignores tilts out of the screen plane.
float zRadians(const Transform& t) {
  const Quaternion& q = t.localRotation();
  // An exact zero lets visit leave the rotation out, which keeps the matrix free of rounding
  // errors.
  if (q.x == 0 && q.y == 0 && q.z == 0) return 0.0f;
  return t.localEulerAngles().z * Mathf::Deg2Rad;
}

void visit(GameObject* go, Canvas* canvas, const Affine2D& parentMatrix, const Rect& parentRect, bool clipped,
           PixelRect clip, int depth, std::vector<UiNode>& out) {
  Transform* t = go->transform();
  // An object without a RectTransform hands its parent's rectangle on to its children.
  Rect rect = parentRect;
  if (auto* rt = dynamic_cast<RectTransform*>(t)) {
    // Must come before localPosition is read below, since it brings that position in step with the
    // parent's rectangle.
    rt->layoutIn(parentRect);
    rect = rt->rectIn(parentRect);
  }
  const Vector3& lp = t->localPosition();
  const Vector3& ls = t->localScale();
  Affine2D m = parentMatrix * Affine2D::translate(lp.x, lp.y);
  if (const float rz = zRadians(*t); rz != 0.0f) m = m * Affine2D::rotation(rz);
  if (ls.x != 1.0f || ls.y != 1.0f) m = m * Affine2D::scaling(ls.x, ls.y);
  if (auto* mask = go->GetComponent<RectMask2D>(); mask && mask->enabled()) {
    const PixelRect own = screenBounds(m, rect);
    // Nested masks can only narrow the clip. It is passed by value, so siblings of the masked
    // object keep their own.
    clip = clipped ? clip.intersect(own) : own;
    clipped = true;
  }
  out.push_back({go, canvas, m, rect, clipped, clip, depth});
  for (Transform* child : t->children())
    if (child->gameObject()->activeInHierarchy())
      visit(child->gameObject(), canvas, m, rect, clipped, clip, depth + 1, out);
}

}  // namespace

void layoutUi(const std::vector<Canvas*>& rootCanvases, std::vector<UiNode>& out) {
  out.clear();
  std::vector<Canvas*> roots;
  for (Canvas* c : rootCanvases)
    if (c->isActiveAndEnabled() && c->isRootCanvas()) roots.push_back(c);
  std::stable_sort(roots.begin(), roots.end(), [](const Canvas* a, const Canvas* b) {
    if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
    // The id settles equal sorting orders, whatever order the canvases were handed over in.
    return a->instanceId() < b->instanceId();
  });
  for (Canvas* c : roots) {
    c->placeRoot();
    const auto& screen = c->world().screen();
    const float k = c->scaleFactor();
    // Puts the canvas origin at the middle of the screen: at 1080 by 1920, (0, 0) lands on (540,
    // 960).
    const Affine2D m{k, 0, 0, k, static_cast<float>(screen.width) * 0.5f, static_cast<float>(screen.height) * 0.5f};
    const Rect rect = c->canvasRect();
    GameObject* go = c->gameObject();
    out.push_back({go, c, m, rect, false, {}, 0});
    for (Transform* child : go->transform()->children())
      if (child->gameObject()->activeInHierarchy()) visit(child->gameObject(), c, m, rect, false, {}, 1, out);
  }
}

}  // namespace tw
