/*
 * Keeps a tree of poses: each transform stores its local position, rotation and scale, and world
 * values are worked out by walking up the parents. The world setters convert their argument into
 * the parent's space and end in the local setters, which stamp the transform from one shared,
 * rising clock. A kept world-to-local matrix is checked against the newest stamp on the way to the
 * root, so a moved ancestor need not notify its descendants. Changes of parent or sibling order
 * also raise a version on the ancestors.
 */
#include "engine/core/Transform.hpp"

#include <algorithm>
#include <cassert>

#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"

namespace tw {

Transform::Transform() { isTransform_ = true; }

namespace {
std::uint64_t g_poseClock = 0;  // main thread only, as the transforms themselves
}  // namespace

void Transform::touch() noexcept { poseStamp_ = ++g_poseClock; }

// The newest stamp from here up to, but not including, `stop`; when `stop` is null or not on the
// way up, the walk runs to the root.
std::uint64_t Transform::chainStamp(const Transform* stop) const noexcept {
  std::uint64_t stamp = 0;
  for (const Transform* t = this; t && t != stop; t = t->parent_) stamp = std::max(stamp, t->poseStamp_);
  return stamp;
}

std::uint64_t Transform::poseClock() noexcept { return g_poseClock; }

// Counts up on every ancestor too, so a version read at the root changes with any relinking or
// reordering below it.
void Transform::treeChanged() noexcept {
  for (Transform* t = this; t; t = t->parent_) ++t->treeVersion_;
}

Vector3 Transform::position() const {
  // Each parent's scale, rotation and translation in turn: the same as its TRS matrix, without
  // building one per level.
  Vector3 p = localPosition_;
  // For example, a local (1, 0, 0) under an unrotated parent at (10, 0, 0) with scale 2 becomes
  // (2, 0, 0), then (12, 0, 0).
  for (const Transform* t = parent_; t; t = t->parent_)
    p = t->localRotation_ * Vector3::Scale(p, t->localScale_) + t->localPosition_;
  return p;
}

void Transform::setPosition(const Vector3& world) {
  setLocalPosition(parent_ ? parent_->InverseTransformPoint(world) : world);
}

Quaternion Transform::rotation() const {
  Quaternion q = localRotation_;
  for (const Transform* p = parent_; p; p = p->parent_) q = p->localRotation_ * q;
  return q;
}

void Transform::setRotation(const Quaternion& world) {
  // A world rotation is the parent's times the local one, so the parent's inverse goes on the
  // left.
  setLocalRotation(parent_ ? (Quaternion::Inverse(parent_->rotation()) * world).normalized() : world);
}

void Transform::setLocalPosition(const Vector3& p) {
  localPosition_ = p;
  touch();
}

void Transform::setLocalRotation(const Quaternion& q) {
  localRotation_ = q;
  touch();
}

void Transform::setLocalScale(const Vector3& s) {
  localScale_ = s;
  touch();
}

void Transform::setPositionAndRotation(const Vector3& p, const Quaternion& q) {
  setRotation(q);
  setPosition(p);
}

// Multiplies per axis and ignores rotations, so below a turned, unevenly scaled parent the result
// is only approximate.
Vector3 Transform::lossyScale() const {
  Vector3 s = localScale_;
  for (const Transform* p = parent_; p; p = p->parent_) s = Vector3::Scale(s, p->localScale_);
  return s;
}

Matrix4x4 Transform::localToWorldMatrix() const {
  Matrix4x4 m = Matrix4x4::TRS(localPosition_, localRotation_, localScale_);
  for (const Transform* p = parent_; p; p = p->parent_)
    m = Matrix4x4::TRS(p->localPosition_, p->localRotation_, p->localScale_) * m;
  return m;
}

Matrix4x4 Transform::worldToLocalMatrix() const {
  if (!inverse_) inverse_ = std::make_unique<KeptInverse>(KeptInverse{localToWorldMatrix().inverse(), g_poseClock});
  // An inverse kept at clock 10 holds while no stamp in the chain exceeds 10; moving this
  // transform or an ancestor stamps it 11 or later and forces a new one.
  if (chainStamp() > inverse_->at) *inverse_ = {localToWorldMatrix().inverse(), g_poseClock};
  return inverse_->matrix;
}

Vector3 Transform::InverseTransformPoint(const Vector3& p) const { return worldToLocalMatrix().MultiplyPoint3x4(p); }

void Transform::Translate(const Vector3& d, Space space) {
  setPosition(position() + (space == Space::Self ? TransformDirection(d) : d));
}

void Transform::Rotate(const Vector3& eulerDeg, Space space) {
  const Quaternion e = Quaternion::Euler(eulerDeg);
  // Multiplying on the right turns about the transform's own axes, on the left about the world's.
  if (space == Space::Self)
    setLocalRotation((localRotation_ * e).normalized());
  else
    setRotation((e * rotation()).normalized());
}

void Transform::Rotate(const Vector3& axis, float deg, Space space) {
  if (space == Space::Self)
    setLocalRotation((localRotation_ * Quaternion::AngleAxis(deg, axis)).normalized());
  else
    setRotation((Quaternion::AngleAxis(deg, axis) * rotation()).normalized());
}

void Transform::RotateAround(const Vector3& point, const Vector3& axis, float deg) {
  const Quaternion q = Quaternion::AngleAxis(deg, axis);
  setPosition(point + q * (position() - point));
  setRotation((q * rotation()).normalized());
}

void Transform::LookAt(const Vector3& target, const Vector3& worldUp) {
  const Vector3 dir = target - position();
  // Closer than about 1e-6 units there is no usable direction, so the rotation stays as it is.
  if (dir.sqrMagnitude() < 1e-12f) return;
  setRotation(Quaternion::LookRotation(dir, worldUp));
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
  if (newParent == parent_) return;
  // Checked before anything is changed, so a refused move leaves the tree as it was.
  for (Transform* p = newParent; p; p = p->parent_)
    if (p == this) throw std::invalid_argument("SetParent: a transform cannot become a child of its own subtree");
  // The world pose is only needed when it is kept; a pooled object parks without it.
  Vector3 wp, ws;
  Quaternion wr;
  // Must be read before the relinking below, while parent_ still leads up the old chain.
  if (worldPositionStays) {
    // One walk up the parents for position, rotation and scale.
    wp = localPosition_;
    wr = localRotation_;
    ws = localScale_;
    for (const Transform* t = parent_; t; t = t->parent_) {
      wp = t->localRotation_ * Vector3::Scale(wp, t->localScale_) + t->localPosition_;
      wr = t->localRotation_ * wr;
      ws = Vector3::Scale(ws, t->localScale_);
    }
  }
  if (parent_) {
    auto& sib = parent_->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    parent_->touch();
    parent_->treeChanged();
  }
  parent_ = newParent;
  if (parent_) {
    parent_->children_.push_back(this);
    parent_->touch();
    parent_->treeChanged();
  }
  if (worldPositionStays) {
    const Vector3 ps = parent_ ? parent_->lossyScale() : Vector3::one();
    // A world scale of 6 under a parent scale of 2 gives 3; a parent scale of 0 gives 0 instead of
    // a division by zero.
    auto safeDiv = [](float a, float b) { return b != 0.0f ? a / b : 0.0f; };
    localScale_ = {safeDiv(ws.x, ps.x), safeDiv(ws.y, ps.y), safeDiv(ws.z, ps.z)};
    setRotation(wr);
    setPosition(wp);
  }
  // Needed even when the local values are untouched: a new parent alone changes the world pose, so
  // a kept inverse is out of date.
  touch();
  gameObject()->world().activeChanged(*gameObject());
}

Transform* Transform::GetChild(int index) const {
  if (index < 0 || index >= static_cast<int>(children_.size()))
    throw IndexOutOfRangeException("Transform child out of bounds: index " + std::to_string(index) + " of " +
                                   std::to_string(children_.size()) + " children of '" + gameObject()->name() + "'");
  return children_[static_cast<std::size_t>(index)];
}

int Transform::GetSiblingIndex() const {
  if (!parent_) return 0;
  auto& sib = parent_->children_;
  return static_cast<int>(std::find(sib.begin(), sib.end(), this) - sib.begin());
}

void Transform::SetSiblingIndex(int index) {
  if (!parent_) return;
  auto& sib = parent_->children_;
  sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
  // Clamped after the removal: in A, B, C, moving A to 5 leaves two siblings, so it goes in at 2,
  // the end.
  index = std::clamp(index, 0, static_cast<int>(sib.size()));
  sib.insert(sib.begin() + index, this);
  parent_->treeChanged();
}

void Transform::DetachChildren() {
  // A copy, because each SetParent erases the child from children_ during the loop.
  const auto kids = children_;
  for (Transform* c : kids) c->SetParent(nullptr, true);
}

// Follows names separated by slashes, one level of direct children each, taking the first match in
// sibling order. An empty path gives this transform itself.
Transform* Transform::Find(std::string_view path) const {
  const Transform* cur = this;
  while (!path.empty()) {
    const auto slash = path.find('/');
    const std::string_view part = path.substr(0, slash);
    const Transform* next = nullptr;
    for (Transform* c : cur->children_)
      if (c->gameObject()->name() == part) {
        next = c;
        break;
      }
    if (!next) return nullptr;
    cur = next;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return const_cast<Transform*>(cur);
}

// A transform counts as a child of itself; null gives false.
bool Transform::IsChildOf(const Transform* other) const {
  for (const Transform* p = this; p; p = p->parent_)
    if (p == other) return true;
  return false;
}

Transform* Transform::root() noexcept {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return t;
}

}  // namespace tw
