#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/math/Matrix4x4.hpp"
#include "engine/math/Quaternion.hpp"
#include "engine/math/Vector3.hpp"

namespace tw {

enum class Space { Self, World };

// Position, rotation and scale of a game object relative to its parent, and its place in the
// hierarchy (parent and ordered children). World values are derived from the parents.
class Transform : public Component {
 public:
  Transform();

  [[nodiscard]] Vector3 position() const;
  void setPosition(const Vector3& world);
  [[nodiscard]] Quaternion rotation() const;
  void setRotation(const Quaternion& world);
  [[nodiscard]] Vector3 eulerAngles() const { return rotation().eulerAngles(); }
  void setEulerAngles(const Vector3& e) { setRotation(Quaternion::Euler(e)); }

  [[nodiscard]] const Vector3& localPosition() const noexcept { return localPosition_; }
  void setLocalPosition(const Vector3& p);
  [[nodiscard]] const Quaternion& localRotation() const noexcept { return localRotation_; }
  void setLocalRotation(const Quaternion& q);
  [[nodiscard]] Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
  void setLocalEulerAngles(const Vector3& e) { setLocalRotation(Quaternion::Euler(e)); }
  [[nodiscard]] const Vector3& localScale() const noexcept { return localScale_; }
  void setLocalScale(const Vector3& s);
  // World scale as the product of the local scales (exact without skew).
  [[nodiscard]] Vector3 lossyScale() const;
  void setPositionAndRotation(const Vector3& p, const Quaternion& q);

  [[nodiscard]] Vector3 right() const { return rotation() * Vector3::right(); }
  [[nodiscard]] Vector3 up() const { return rotation() * Vector3::up(); }
  [[nodiscard]] Vector3 forward() const { return rotation() * Vector3::forward(); }

  [[nodiscard]] Matrix4x4 localToWorldMatrix() const;
  [[nodiscard]] Matrix4x4 worldToLocalMatrix() const;
  [[nodiscard]] Vector3 TransformPoint(const Vector3& p) const { return localToWorldMatrix().MultiplyPoint3x4(p); }
  [[nodiscard]] Vector3 InverseTransformPoint(const Vector3& p) const;
  [[nodiscard]] Vector3 TransformDirection(const Vector3& d) const { return rotation() * d; }
  [[nodiscard]] Vector3 InverseTransformDirection(const Vector3& d) const {
    return Quaternion::Inverse(rotation()) * d;
  }

  void Translate(const Vector3& d, Space space = Space::Self);
  void Rotate(const Vector3& eulerDeg, Space space = Space::Self);
  void Rotate(const Vector3& axis, float deg, Space space = Space::Self);
  void RotateAround(const Vector3& point, const Vector3& axis, float deg);
  void LookAt(const Vector3& target, const Vector3& worldUp = Vector3::up());
  void LookAt(const Transform& target, const Vector3& worldUp = Vector3::up()) { LookAt(target.position(), worldUp); }

  [[nodiscard]] Transform* parent() const noexcept { return parent_; }
  // Re-parents; with worldPositionStays the world pose is kept, otherwise the local values.
  void SetParent(Transform* newParent, bool worldPositionStays = true);
  [[nodiscard]] int childCount() const noexcept { return static_cast<int>(children_.size()); }
  // Throws IndexOutOfRangeException past the last child.
  [[nodiscard]] Transform* GetChild(int index) const;
  [[nodiscard]] const std::vector<Transform*>& children() const noexcept { return children_; }
  [[nodiscard]] int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void DetachChildren();
  [[nodiscard]] Transform* Find(std::string_view path) const;
  [[nodiscard]] bool IsChildOf(const Transform* other) const;
  [[nodiscard]] Transform* root() noexcept;

  // Moves on with every change of this transform's local values or parent; readers that cache
  // world poses (physics) compare it.
  [[nodiscard]] std::uint64_t version() const noexcept { return poseStamp_; }
  // Bumped here and on every parent whenever what lies under this transform (itself included)
  // changes other than by moving: an object added, removed or reordered, renamed, retagged or
  // asked to be destroyed, a component added or removed. Readers that keep lists of the objects
  // under one compare it, and gather them again when it moved.
  [[nodiscard]] std::uint64_t treeVersion() const noexcept { return treeVersion_; }
  // When this transform or a parent up to `stop` (exclusive; nullptr: the root) last changed its
  // local values or its parent, on a clock all transforms share (poseClock). A world value read
  // when the clock stood at T is still good while this is at most T.
  [[nodiscard]] std::uint64_t chainStamp(const Transform* stop = nullptr) const noexcept;
  [[nodiscard]] static std::uint64_t poseClock() noexcept;

 private:
  friend class GameObject;
  friend class World;
  void touch() noexcept;
  void treeChanged() noexcept;

  Vector3 localPosition_{};
  Quaternion localRotation_{};
  Vector3 localScale_{1, 1, 1};
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  // When the local values or the parent last changed, on a clock every transform shares (the
  // version readers compare), so that a world value kept since a moment is known to be still
  // good while no transform on the way to the root changed after it.
  std::uint64_t poseStamp_ = 0;
  std::uint64_t treeVersion_ = 0;
  // worldToLocalMatrix as of a moment on that clock: scripts and the physics set world positions
  // of children of objects that seldom move, step after step. Apart, as only parents need one.
  struct KeptInverse {
    Matrix4x4 matrix;
    std::uint64_t at = 0;
  };
  mutable std::unique_ptr<KeptInverse> inverse_;
};

}  // namespace tw
