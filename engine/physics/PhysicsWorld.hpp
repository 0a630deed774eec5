#pragma once

#include <limits>
#include <memory>
#include <vector>

#include "engine/core/LayerMask.hpp"
#include "engine/core/World.hpp"
#include "engine/math/Vector3.hpp"
#include "engine/physics/QueryTriggerInteraction.hpp"
#include "engine/physics/RaycastHit.hpp"

namespace tw {

class Collider;
class Transform;

// The world's physics module on Bullet: rigid bodies, colliders, contact and trigger messages,
// ray and overlap queries. Added by the app with world.addModule<PhysicsWorld>() before the
// scene is made (it learns of colliders and bodies as they become active); game code reaches it
// through the Physics statics.
//
// Each fixed step: transforms written by scripts reach the bodies, forces and moves apply, one
// Bullet step of exactly the fixed time runs (single-threaded, so the same inputs give the same
// poses bit for bit), moved dynamic bodies write their poses back into their transforms, and
// the messages of the step are delivered (see PhysicsReceiver).
class PhysicsWorld final : public WorldModule {
 public:
  static constexpr float kInfinity = std::numeric_limits<float>::infinity();

  PhysicsWorld();
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  [[nodiscard]] Vector3 gravity() const;
  void setGravity(const Vector3& g);
  // Whether queries see trigger colliders when they do not say (true, as the engine's default).
  [[nodiscard]] bool queriesHitTriggers() const noexcept { return queriesHitTriggers_; }
  void setQueriesHitTriggers(bool on) noexcept { queriesHitTriggers_ = on; }

  // The nearest collider along the ray, within maxDistance, on a layer in the mask.
  bool raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance = kInfinity,
               LayerMask layerMask = LayerMask::All(), QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
  // Every collider along the ray, nearest first.
  [[nodiscard]] std::vector<RaycastHit> raycastAll(const Vector3& origin, const Vector3& direction,
                                                   float maxDistance = kInfinity,
                                                   LayerMask layerMask = LayerMask::All(),
                                                   QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
  // Every collider touching or inside the sphere, in creation order. Colliders on `ignoring` or
  // below it are left out before their shapes are tested (an object asking about what is around
  // it need not pay for its own pieces).
  [[nodiscard]] std::vector<Collider*> overlapSphere(const Vector3& center, float radius,
                                                     LayerMask layerMask = LayerMask::All(),
                                                     QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal,
                                                     const Transform* ignoring = nullptr);
  // Brings transform writes and new or changed colliders into the physics world now (queries
  // and steps do this themselves).
  void syncTransforms();

  struct Stats {
    int bodies = 0;
    int awakeBodies = 0;
    int colliders = 0;
    int touchingPairs = 0;
  };
  [[nodiscard]] Stats stats() const;

  // WorldModule
  [[nodiscard]] ModuleRole role() const override { return ModuleRole::Physics; }
  void afterFixedUpdate(float dt) override;
  void componentActiveChanged(Component& c, bool active) override;
  void componentDestroyed(Component& c) override;

  // The Bullet side, for the physics module's own files.
  struct Impl;
  [[nodiscard]] Impl& impl() noexcept { return *impl_; }

 private:
  std::unique_ptr<Impl> impl_;
  bool queriesHitTriggers_ = true;
};

}  // namespace tw
