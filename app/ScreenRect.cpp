/*
 * Finds an active object by name or path and turns it into a rectangle on the screen. The search
 * goes down from each root and stops at the first match. A UI object's corners are used directly
 * as screen positions, while a world object goes through ProjectedBox, which gathers projected
 * points and grows a box around them.
 */
#include "app/ScreenRect.hpp"

#include <algorithm>
#include <limits>

#include "engine/core/GameObject.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/ui/RectTransform.hpp"

namespace tw {

namespace {

// The screen box around world points seen by the camera; nothing when one lies behind it.
class ProjectedBox {
 public:
  explicit ProjectedBox(const Camera& camera) : camera_(camera) {}

  void add(const Vector3& world) {
    const Vector3 s = camera_.WorldToScreenPoint(world);
    // One point at or behind the camera is enough for rect() to give nothing, even when the others
    // are in front.
    if (s.z <= 0.0f) behind_ = true;
    lo_ = {std::min(lo_.x, s.x), std::min(lo_.y, s.y)};
    hi_ = {std::max(hi_.x, s.x), std::max(hi_.y, s.y)};
    empty_ = false;
  }
  // The eight corners of the box from `lo` to `hi`, each through `toWorld`.
  template <class ToWorld>
  void addBox(const Vector3& lo, const Vector3& hi, ToWorld toWorld) {
    // The three low bits of i choose lo or hi for x, y and z: i = 5 (binary 101) gives hi.x, lo.y,
    // hi.z.
    for (int i = 0; i < 8; ++i)
      add(toWorld(Vector3{(i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z}));
  }
  [[nodiscard]] bool empty() const { return empty_; }
  [[nodiscard]] std::optional<Rect> rect() const {
    if (empty_ || behind_) return std::nullopt;
    return Rect::MinMaxRect(lo_.x, lo_.y, hi_.x, hi_.y);
  }

 private:
  const Camera& camera_;
  // Starting at the opposite extremes makes the first point set both corners.
  Vector2 lo_{std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
  Vector2 hi_{std::numeric_limits<float>::lowest(), std::numeric_limits<float>::lowest()};
  bool empty_ = true;
  bool behind_ = false;
};

std::optional<Rect> projectionOf(const GameObject& go) {
  const Camera* camera = Camera::main();
  if (!camera) return std::nullopt;
  ProjectedBox box(*camera);
  for (const Collider* c : go.GetComponentsInChildren<Collider>()) {
    if (!c->enabled()) continue;
    const Bounds b = c->bounds();
    box.addBox(b.min(), b.max(), [](const Vector3& p) { return p; });
  }
  // Disabled colliders add nothing, so an object with only those is measured by its renderers. A
  // box behind the camera is not empty and does not fall through to here.
  if (box.empty())
    for (const MeshRenderer* r : go.GetComponentsInChildren<MeshRenderer>()) {
      if (!r->enabled()) continue;
      const Transform* t = r->transform();
      // The primitives fill the unit box about their origin (the plane is flat in it).
      box.addBox({-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, [t](const Vector3& p) { return t->TransformPoint(p); });
    }
  if (box.empty()) box.add(go.transform()->position());
  return box.rect();
}

// True when `go` is named by the last part of `path` and its parents by the parts before it.
bool endsPath(const GameObject& go, std::string_view path) {
  // With "Frame/7", the first round compares "7" with the object, then the second compares "Frame"
  // with its parent and ends. Parents above that are not looked at, and running out of parents is
  // a mismatch.
  const Transform* t = go.transform();
  while (true) {
    const auto slash = path.rfind('/');
    const std::string_view last = slash == std::string_view::npos ? path : path.substr(slash + 1);
    if (!t || t->gameObject()->name() != last) return false;
    if (slash == std::string_view::npos) return true;
    path = path.substr(0, slash);
    t = t->parent();
  }
}

const GameObject* findActive(const GameObject& go, std::string_view path) {
  // An inactive object hides its whole subtree, so the search need not go below it.
  if (!go.activeInHierarchy()) return nullptr;
  if (endsPath(go, path)) return &go;
  for (const Transform* child : go.transform()->children())
    if (const GameObject* hit = findActive(*child->gameObject(), path)) return hit;
  return nullptr;
}

}  // namespace

std::optional<Rect> screenRectOf(World& world, std::string_view name) {
  const GameObject* go = nullptr;
  for (const GameObject* root : world.rootObjects())
    if ((go = findActive(*root, name))) break;
  if (!go) return std::nullopt;
  if (const auto* rt = dynamic_cast<const RectTransform*>(go->transform())) {
    Vector3 c[4];
    rt->GetWorldCorners(c);
    // Two opposite corners give the box; min and max keep it the right way round when a negative
    // scale swaps them.
    return Rect::MinMaxRect(std::min(c[0].x, c[2].x), std::min(c[0].y, c[2].y), std::max(c[0].x, c[2].x),
                            std::max(c[0].y, c[2].y));
  }
  return projectionOf(*go);
}

}  // namespace tw
