/*
 * Computes the single contact between a sphere and a box directly, without iteration. The sphere's
 * centre is taken into box space, where the nearest surface point, the normal and a signed
 * distance follow from clamping or, for a centre inside, from the nearest face. The result goes
 * back to world space and into the manifold obtained at construction.
 */
#include "engine/physics/SphereBoxAlgorithm.hpp"

#include <cmath>

namespace tw::detail {

SphereBoxAlgorithm::SphereBoxAlgorithm(const btCollisionAlgorithmConstructionInfo& ci,
                                       const btCollisionObjectWrapper* w0, const btCollisionObjectWrapper* w1,
                                       bool sphereSecond)
    : btActivatingCollisionAlgorithm(ci, w0, w1), sphereSecond_(sphereSecond) {
  // A pair the dispatcher does not want tested gets no manifold, and processCollision then returns
  // at once.
  if (m_dispatcher->needsCollision(w0->getCollisionObject(), w1->getCollisionObject())) {
    manifold_ = m_dispatcher->getNewManifold(w0->getCollisionObject(), w1->getCollisionObject());
    ownManifold_ = true;
  }
}

SphereBoxAlgorithm::~SphereBoxAlgorithm() {
  if (ownManifold_ && manifold_) m_dispatcher->releaseManifold(manifold_);
}

void SphereBoxAlgorithm::processCollision(const btCollisionObjectWrapper* w0, const btCollisionObjectWrapper* w1,
                                          const btDispatcherInfo&, btManifoldResult* result) {
  if (!manifold_) return;
  result->setPersistentManifold(manifold_);
  const btCollisionObjectWrapper* sw = sphereSecond_ ? w1 : w0;
  const btCollisionObjectWrapper* bw = sphereSecond_ ? w0 : w1;
  const btScalar r = static_cast<const btSphereShape*>(sw->getCollisionShape())->getRadius();
  const btVector3 half = static_cast<const btBoxShape*>(bw->getCollisionShape())->getHalfExtentsWithMargin();
  const btTransform& boxT = bw->getWorldTransform();
  const btVector3 centre = sw->getWorldTransform().getOrigin();
  const btVector3 c = boxT.invXform(centre);  // the sphere's centre in box space

  btVector3 onBox = c;  // nearest point of the box surface, box space
  btVector3 normal;     // box space, out of the box towards the sphere
  btScalar distance;    // centre to surface, negative inside
  const bool inside = std::fabs(c.x()) <= half.x() && std::fabs(c.y()) <= half.y() && std::fabs(c.z()) <= half.z();
  btVector3 clamped(btClamped(c.x(), -half.x(), half.x()), btClamped(c.y(), -half.y(), half.y()),
                    btClamped(c.z(), -half.z(), half.z()));
  const btVector3 d = c - clamped;
  const btScalar len = d.length();
  // A centre on or within the surface clamps to itself, so d has no length to take a direction
  // from; such cases go to the face search instead.
  if (!inside && len > SIMD_EPSILON) {
    onBox = clamped;
    normal = d / len;
    distance = len;
  } else {
    // Out through the nearest face.
    int axis = 0;
    // Gaps to the faces decide the way out: with half extents (1, 1, 1) and c = (0.5, -0.9, 0)
    // they are 0.5, 0.1 and 1, so the normal is -y and distance is -0.1. On a tie the lower axis
    // wins.
    btScalar best = half.x() - std::fabs(c.x());
    for (int i = 1; i < 3; ++i)
      if (const btScalar gap = half[i] - std::fabs(c[i]); gap < best) {
        best = gap;
        axis = i;
      }
    const btScalar sign = c[axis] < 0 ? -1.0f : 1.0f;
    normal = btVector3(0, 0, 0);
    normal[axis] = sign;
    onBox[axis] = sign * half[axis];
    distance = -best;
  }
  // Negative when the shapes overlap: distance 0.3 with radius 0.5 gives -0.2.
  const btScalar depth = distance - r;
  const btVector3 n = boxT.getBasis() * normal;
  // Bullet expects the normal to point from body 1 towards body 0 and the point to lie on body 1,
  // so both depend on the order of the pair.
  if (sphereSecond_) {
    result->addContactPoint(-n, centre - n * r, depth);  // body 1 is the sphere
  } else {
    result->addContactPoint(n, boxT(onBox), depth);  // body 1 is the box
  }
  result->refreshContactPoints();
}

}  // namespace tw::detail
