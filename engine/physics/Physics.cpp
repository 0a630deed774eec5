/*
 * Free functions that pass each call on to the PhysicsWorld module of the current world. Nothing
 * is kept here: world() looks the module up anew every time, so after a change of current world
 * the next call already reaches the new one. Gravity and the trigger setting therefore belong to a
 * world, not to the program.
 */
#include "engine/physics/Physics.hpp"

#include <stdexcept>

#include "engine/core/Assert.hpp"
#include "engine/core/World.hpp"

namespace tw::Physics {

PhysicsWorld& world() {
  PhysicsWorld* p = World::current().module<PhysicsWorld>();
  // Must come before the dereference below, as the lookup yields a null pointer when the module
  // was not added.
  TW_ASSERT(p, "Physics: the current world has no PhysicsWorld (add it with addModule<PhysicsWorld>())");
  return *p;
}

bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, LayerMask layerMask,
             QueryTriggerInteraction q) {
  // The world's raycast needs somewhere to write its result; this overload only reports whether
  // something was hit.
  RaycastHit hit;
  return world().raycast(origin, direction, hit, maxDistance, layerMask, q);
}

bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance, LayerMask layerMask,
             QueryTriggerInteraction q) {
  return world().raycast(origin, direction, hit, maxDistance, layerMask, q);
}

// Same query as the overload above, with the hit taken after the distance and mask.
bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, LayerMask layerMask, RaycastHit& hit,
             QueryTriggerInteraction q) {
  return world().raycast(origin, direction, hit, maxDistance, layerMask, q);
}

std::vector<RaycastHit> RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance,
                                   LayerMask layerMask, QueryTriggerInteraction q) {
  return world().raycastAll(origin, direction, maxDistance, layerMask, q);
}

std::vector<Collider*> OverlapSphere(const Vector3& position, float radius, LayerMask layerMask,
                                     QueryTriggerInteraction q, const Transform* ignoring) {
  return world().overlapSphere(position, radius, layerMask, q, ignoring);
}

Vector3 gravity() { return world().gravity(); }
void setGravity(const Vector3& g) { world().setGravity(g); }
bool queriesHitTriggers() { return world().queriesHitTriggers(); }
void setQueriesHitTriggers(bool on) { world().setQueriesHitTriggers(on); }
void SyncTransforms() { world().syncTransforms(); }

}  // namespace tw::Physics
