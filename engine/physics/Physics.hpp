/*
 * Declares the static-style entry points for ray and overlap queries and for world-wide physics
 * settings. Each acts on whichever world is current at the moment of the call. Distances default
 * to unlimited, masks to all layers, and trigger handling to the world's own setting, so a short
 * call tests everything that setting allows.
 */
#pragma once

#include <vector>

#include "engine/core/LayerMask.hpp"
#include "engine/math/Vector3.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/physics/QueryTriggerInteraction.hpp"
#include "engine/physics/RaycastHit.hpp"

namespace tw {

class Collider;

// The current world's physics, as engine statics. Using them in a world without a PhysicsWorld
// is a set-up mistake (an assertion).
namespace Physics {

// Passing this is fine for precision: the query cuts the ray to just past the extent of the
// world's contents.
inline constexpr float kInfinity = PhysicsWorld::kInfinity;

[[nodiscard]] PhysicsWorld& world();

bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance = kInfinity,
             LayerMask layerMask = LayerMask::All(), QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
// `hit` is written only when the result is true; on a miss it keeps its old contents.
bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance = kInfinity,
             LayerMask layerMask = LayerMask::All(), QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, LayerMask layerMask, RaycastHit& hit,
             QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
// Sorted from nearest to farthest; empty when nothing is hit.
[[nodiscard]] std::vector<RaycastHit> RaycastAll(const Vector3& origin, const Vector3& direction,
                                                 float maxDistance = kInfinity, LayerMask layerMask = LayerMask::All(),
                                                 QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
// Each collider appears once, in creation order. Those on `ignoring` or below it are left out,
// which lets an object search around itself without finding its own parts.
[[nodiscard]] std::vector<Collider*> OverlapSphere(const Vector3& position, float radius,
                                                   LayerMask layerMask = LayerMask::All(),
                                                   QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal,
                                                   const Transform* ignoring = nullptr);
[[nodiscard]] Vector3 gravity();
void setGravity(const Vector3& g);
[[nodiscard]] bool queriesHitTriggers();
void setQueriesHitTriggers(bool on);
void SyncTransforms();

}  // namespace Physics

}  // namespace tw
