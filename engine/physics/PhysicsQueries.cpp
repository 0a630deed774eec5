// Ray and overlap queries against the physics world.

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.hpp"
#include "engine/core/Transform.hpp"
#include "engine/physics/PhysicsInternals.hpp"

namespace tw {

using detail::ColliderRecord;
using detail::fromBt;
using detail::PhysicsTag;
using detail::toBt;

// The final test for one collider. Records marked removed are refused even if Bullet still reports
// their shape.
bool PhysicsWorld::Impl::accepts(const ColliderRecord& c, LayerMask mask, bool hitTriggers) const {
  return !c.removed && c.collider && (hitTriggers || !c.trigger) && mask.contains(c.collider->gameObject()->layer());
}

namespace {

// An explicit choice in the call overrides the world's setting; UseGlobal defers to it.
bool wantsTriggers(QueryTriggerInteraction q, bool global) {
  return q == QueryTriggerInteraction::UseGlobal ? global : q == QueryTriggerInteraction::Collide;
}

// Whether a broadphase proxy can hold an acceptable collider; the child of a compound is
// checked once the hit names it.
bool mayAccept(const PhysicsWorld::Impl& impl, const btBroadphaseProxy* proxy, LayerMask mask, bool triggers) {
  const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
  const auto* tag = static_cast<const PhysicsTag*>(o->getUserPointer());
  if (!tag) return false;
  // A collider with its own object can be judged in full at once.
  if (tag->collider) return impl.accepts(*tag->collider, mask, triggers);
  // A body's solids may lie on different layers, so the body passes as long as it has one, and
  // addSingleResult judges the child that was hit.
  return tag->body && !tag->body->removed && !tag->body->solids.empty();
}

bool below(const ColliderRecord& c, const Transform* t) { return c.collider->transform()->IsChildOf(t); }

// Whether every collider a broadphase proxy holds lies on `t` or below it.
bool allIgnored(const btBroadphaseProxy* proxy, const Transform* t) {
  // Call only after mayAccept has passed the same proxy: that ensures a tag, and a body with at
  // least one solid when there is no collider.
  const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
  const auto* tag = static_cast<const PhysicsTag*>(o->getUserPointer());
  if (tag->collider) return below(*tag->collider, t);
  const auto& solids = tag->body->solids;
  return std::all_of(solids.begin(), solids.end(), [t](const ColliderRecord* c) { return below(*c, t); });
}

struct RayHitRecord {
  ColliderRecord* collider = nullptr;
  float fraction = 1.0f;
  btVector3 normal;
};

// Serves both ray queries. With `all` unset it keeps the nearest hit in `best`; with it set it
// gathers every accepted hit in `hits`, unsorted.
struct RayCollector final : btCollisionWorld::RayResultCallback {
  RayCollector(const PhysicsWorld::Impl& i, LayerMask m, bool t, bool a) : impl(i), mask(m), triggers(t), all(a) {
    // The default sub-simplex cast stops a hundredth of a unit short; GJK gets within a thousandth.
    m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
  }

  bool needsCollision(btBroadphaseProxy* proxy) const override { return mayAccept(impl, proxy, mask, triggers); }

  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    // For a compound shape Bullet passes the child's index in this field. Without shape info, -1
    // stands for a body's only shape, as in ColliderRecord::childIndex.
    const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    ColliderRecord* c = impl.colliderAt(r.m_collisionObject, child);
    // The unchanged fraction leaves the ray at its present length, so a refused collider does not
    // hide those behind it.
    if (!c || !impl.accepts(*c, mask, triggers)) return m_closestHitFraction;  // look further
    // The normal may come in the object's own axes; only the rotation is applied, since it is a
    // direction.
    const btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                           : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    if (all) {
      hits.push_back({c, r.m_hitFraction, n});
      // Not shortening the ray here is what lets farther colliders still be reported.
      return m_closestHitFraction;
    }
    // Shortens the ray to this hit, so that later candidates count only if they are nearer.
    m_closestHitFraction = r.m_hitFraction;
    m_collisionObject = r.m_collisionObject;
    best = {c, r.m_hitFraction, n};
    return r.m_hitFraction;
  }

  const PhysicsWorld::Impl& impl;
  LayerMask mask;
  bool triggers;
  bool all;
  RayHitRecord best;
  std::vector<RayHitRecord> hits;
};

// `length` must be the length the ray was cast with, as the fraction is a share of it: 0.25 of a
// 40-unit ray is a distance of 10.
RaycastHit toHit(const RayHitRecord& h, const Vector3& origin, const Vector3& dir, float length) {
  RaycastHit hit;
  hit.distance = h.fraction * length;
  hit.point = origin + dir * hit.distance;
  btVector3 n = h.normal;
  // A zero normal is left as it is, since normalizing it would divide by zero.
  if (n.length2() > 0) n.normalize();
  hit.normal = fromBt(n);
  Collider* c = h.collider->collider;
  hit.collider = c;
  Rigidbody* rb = h.collider->body ? h.collider->body->rb : nullptr;
  hit.rigidbody = rb;
  // For a part of a body this is the body's transform, not that of the child object that was hit;
  // hit.collider still names the part.
  hit.transform = rb ? rb->transform() : c->transform();
  return hit;
}

// How far a ray must reach to leave everything there is: a float ray of "infinite" length would
// lose all precision along its way.
float reach(btBroadphaseInterface& broadphase, const Vector3& origin, float maxDistance) {
  btVector3 lo, hi;
  broadphase.getBroadphaseAabb(lo, hi);
  const btVector3 o = toBt(origin);
  btVector3 far;
  // Per axis, the distance to the farther side of the broadphase's box. From the origin with a box
  // of (-3, -4, 0) to (1, 2, 0) this gives (3, 4, 0), length 5, so the ray reaches 6 unless
  // maxDistance is less.
  for (int i = 0; i < 3; ++i) far[i] = std::max(std::fabs(o[i] - lo[i]), std::fabs(hi[i] - o[i]));
  return std::min(maxDistance, far.length() + 1.0f);
}

}  // namespace

bool PhysicsWorld::raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
                           LayerMask layerMask, QueryTriggerInteraction q) {
  Impl& impl = *impl_;
  // Brings Bullet up to date with scene changes first; otherwise the ray would meet colliders at
  // their old places.
  impl.prepare();
  const float len = direction.magnitude();
  // Written as negated comparisons so that NaN is turned away along with zero and negative values.
  if (!(len > 1e-12f) || !(maxDistance > 0.0f) || impl.colliders.empty()) return false;
  const Vector3 dir = direction / len;
  // This shortened length goes to both the cast and toHit; using maxDistance in one of them would
  // give wrong distances.
  const float length = reach(impl.broadphase, origin, maxDistance);
  RayCollector cb(impl, layerMask, wantsTriggers(q, queriesHitTriggers_), false);
  impl.world.rayTest(toBt(origin), toBt(origin + dir * length), cb);
  if (!cb.best.collider) return false;
  hit = toHit(cb.best, origin, dir, length);
  return true;
}

std::vector<RaycastHit> PhysicsWorld::raycastAll(const Vector3& origin, const Vector3& direction, float maxDistance,
                                                 LayerMask layerMask, QueryTriggerInteraction q) {
  Impl& impl = *impl_;
  impl.prepare();
  std::vector<RaycastHit> out;
  const float len = direction.magnitude();
  if (!(len > 1e-12f) || !(maxDistance > 0.0f) || impl.colliders.empty()) return out;
  const Vector3 dir = direction / len;
  const float length = reach(impl.broadphase, origin, maxDistance);
  RayCollector cb(impl, layerMask, wantsTriggers(q, queriesHitTriggers_), true);
  impl.world.rayTest(toBt(origin), toBt(origin + dir * length), cb);
  // Bullet reports hits in no useful order. Equal fractions fall back to creation order, which
  // keeps the result repeatable.
  std::sort(cb.hits.begin(), cb.hits.end(), [](const RayHitRecord& a, const RayHitRecord& b) {
    return a.fraction != b.fraction ? a.fraction < b.fraction : a.collider->order < b.collider->order;
  });
  for (const RayHitRecord& h : cb.hits) out.push_back(toHit(h, origin, dir, length));
  return out;
}

// Tests a temporary sphere against the world, then turns the contacts found into a list of
// distinct colliders.
std::vector<Collider*> PhysicsWorld::overlapSphere(const Vector3& center, float radius, LayerMask layerMask,
                                                   QueryTriggerInteraction q, const Transform* ignoring) {
  Impl& impl = *impl_;
  impl.prepare();
  // A negative radius counts as 0.
  btSphereShape sphere(std::max(radius, 0.0f));
  // Never added to the world, so it can live on the stack and other queries do not see it.
  btCollisionObject probe;
  probe.setCollisionShape(&sphere);
  probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), toBt(center)));

  struct Collector final : btCollisionWorld::ContactResultCallback {
    Collector(const Impl& i, const btCollisionObject* p, LayerMask m, bool t, const Transform* x)
        : impl(i), probe(p), mask(m), triggers(t), ignoring(x) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
      // The order matters: allIgnored relies on what mayAccept has checked.
      return mayAccept(impl, proxy, mask, triggers) && !(ignoring && allIgnored(proxy, ignoring));
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper* w1, int, int index1) override {
      // Bullet also reports points where the shapes are close but still apart; a distance of 0
      // counts as touching.
      if (cp.getDistance() > 0.0f) return 0;
      // Bullet may hand over the probe as either side of the pair, so the other side and its index
      // are picked together.
      const bool probeFirst = w0->getCollisionObject() == probe;
      const btCollisionObjectWrapper* other = probeFirst ? w1 : w0;
      int index = probeFirst ? index1 : index0;
      // With no index in the callback, the wrapper's own one is used to name the child.
      if (index < 0) index = other->m_index;
      ColliderRecord* c = impl.colliderAt(other->getCollisionObject(), index);
      // Repeats the tests for the single child, as needsCollision could only judge the body as a
      // whole.
      if (c && impl.accepts(*c, mask, triggers) && !(ignoring && below(*c, ignoring))) found.push_back(c);
      return 0;
    }
    const Impl& impl;
    const btCollisionObject* probe;
    LayerMask mask;
    bool triggers;
    const Transform* ignoring;
    std::vector<ColliderRecord*> found;
  } cb(impl, &probe, layerMask, wantsTriggers(q, queriesHitTriggers_), ignoring);
  impl.world.contactTest(&probe, cb);

  // One collider can give several contact points. Sorting by creation order puts its entries side
  // by side, which std::unique needs, and fixes the order of the result.
  std::sort(cb.found.begin(), cb.found.end(), [](const auto* a, const auto* b) { return a->order < b->order; });
  cb.found.erase(std::unique(cb.found.begin(), cb.found.end()), cb.found.end());
  std::vector<Collider*> out;
  out.reserve(cb.found.size());
  for (ColliderRecord* c : cb.found) out.push_back(c->collider);
  return out;
}

}  // namespace tw
