/*
 * Converts between screen pixels and canvas units for a UI drawn over the screen. The scale factor
 * drives both the canvas rectangle and the root transform's scale, so children laid out in units
 * land on pixels. Only a root canvas is placed; a nested or disabled one is left where it is.
 */
#include "engine/ui/Canvas.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "engine/ui/RectTransform.hpp"

namespace tw {

float Canvas::scaleFactor() const {
  if (referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1.0f;
  const auto& s = world().screen();
  const float w = std::max(1, s.width), h = std::max(1, s.height);
  if (screenMatchMode == ScreenMatchMode::Shrink) return std::min(w / referenceResolution.x, h / referenceResolution.y);
  // Logarithms make opposite ratios cancel evenly: width ratio 2 and height ratio 1 at t = 0.5
  // give 2^0.5, about 1.41, not 1.5.
  const float logW = std::log2(w / referenceResolution.x), logH = std::log2(h / referenceResolution.y);
  const float t = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
  return std::exp2(logW + (logH - logW) * t);
}

Rect Canvas::canvasRect() const {
  const auto& s = world().screen();
  const float k = scaleFactor();
  const float w = static_cast<float>(s.width) / k, h = static_cast<float>(s.height) / k;
  return {-w * 0.5f, -h * 0.5f, w, h};
}

Canvas* Canvas::of(const GameObject* go) {
  for (const Transform* t = go ? go->transform() : nullptr; t; t = t->parent())
    if (auto* c = t->gameObject()->GetComponent<Canvas>(); c && c->enabled()) return c;
  return nullptr;
}

bool Canvas::isRootCanvas() const {
  if (!enabled()) return false;
  for (const Transform* t = transform()->parent(); t; t = t->parent())
    if (auto* c = t->gameObject()->GetComponent<Canvas>(); c && c->enabled()) return false;
  return true;
}

void Canvas::placeRoot() {
  if (!isRootCanvas()) return;
  const auto& s = world().screen();
  const float k = scaleFactor();
  Transform* t = transform();
  const Vector3 centre{static_cast<float>(s.width) * 0.5f, static_cast<float>(s.height) * 0.5f, 0.0f};
  if (t->position() != centre) t->setPosition(centre);
  if (t->rotation() != Quaternion::identity()) t->setRotation(Quaternion::identity());
  if (t->localScale() != Vector3{k, k, 1.0f}) t->setLocalScale({k, k, 1.0f});
  // Must follow the writes above; otherwise the next sync() would take the centring for an outside
  // move and add it to anchoredPosition.
  if (auto* rt = dynamic_cast<RectTransform*>(t)) rt->adoptPlacement();
}

}  // namespace tw
