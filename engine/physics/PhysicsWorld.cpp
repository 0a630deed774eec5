#include "engine/physics/PhysicsWorld.hpp"

#include <algorithm>
#include <cmath>
#include <optional>
#include <tuple>

#include "engine/core/GameObject.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/Transform.hpp"
#include "engine/physics/PhysicsInternals.hpp"

namespace tw {

using detail::BodyRecord;
using detail::ColliderRecord;
using detail::fromBt;
using detail::PhysicsAccess;
using detail::PhysicsTag;
using detail::Pose;
using detail::toBt;

namespace {

// Broadphase groups. Static parts never pair with each other, kinematic bodies only meet
// dynamic bodies and triggers, and a body without solid colliders pairs with nothing.
constexpr int kStatic = 1 << 0;
constexpr int kStaticTrigger = 1 << 1;
constexpr int kDynamic = 1 << 2;
constexpr int kKinematic = 1 << 3;
constexpr int kBodyTrigger = 1 << 4;
constexpr int kAll = kStatic | kStaticTrigger | kDynamic | kKinematic | kBodyTrigger;
constexpr int kMaskStatic = kDynamic | kBodyTrigger;
constexpr int kMaskStaticTrigger = kDynamic | kKinematic | kBodyTrigger;
constexpr int kMaskKinematic = kStaticTrigger | kDynamic | kBodyTrigger;

// Materials are not modelled: every surface has the engine's default friction of 0.6, which
// Bullet's product rule gives from sqrt(0.6) per side.
constexpr float kFriction = 0.7745967f;
// The engine's sleep threshold: kinetic energy per unit of mass, and the time it must stay below.
constexpr float kSleepEnergy = 0.005f;
constexpr float kSleepTime = 0.4f;
constexpr float kMinimumMass = 1e-7f;
constexpr float kMinimumSize = 1e-4f;  // a shape scaled to zero stays a tiny shape, not a broken one
constexpr float kDefaultMargin = 0.04f;

std::uint64_t mix(std::uint64_t h, std::uint64_t v) {
  h ^= v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
  h ^= h >> 31;
  h *= 0xBF58476D1CE4E5B9ull;
  return h ^ (h >> 27);
}

// Which transforms lie from `t` up to `stop` (exclusive) and their versions: any script write
// to one of them, or a re-parenting, changes the signature.
std::pair<std::uint64_t, std::uint64_t> chainSig(const Transform* t, const Transform* stop) {
  std::uint64_t s = 0x243F6A8885A308D3ull, v = 0x13198A2E03707344ull;
  for (; t && t != stop; t = t->parent()) {
    s = mix(s, reinterpret_cast<std::uintptr_t>(t));
    v = mix(v, t->version());
  }
  s = mix(s, reinterpret_cast<std::uintptr_t>(t));  // where the walk ended: taken off a body, it reaches the root
  return {s, v};
}

// The chain's signature, when a transform on it changed since `signedAt` (which then moves on);
// nothing otherwise, without walking it again.
std::optional<std::pair<std::uint64_t, std::uint64_t>> changedChainSig(const Transform* t, const Transform* stop,
                                                                       std::uint64_t& signedAt) {
  if (t->chainStamp(stop) <= signedAt) return std::nullopt;
  signedAt = Transform::poseClock();
  return chainSig(t, stop);
}

// The world pose of `t` when a transform from it up changed after `since`, nothing otherwise.
// It is folded onto the parent's pose kept in `kept` while nothing above `t` changed: the same
// sums in the same order as poseOf, so the same bits.
std::optional<Pose> changedPose(const Transform& t, std::uint64_t since, detail::KeptPose& kept) {
  const Transform* parent = t.parent();
  std::uint64_t above = 0;
  int depth = 1;
  for (const Transform* p = parent; p; p = p->parent(), ++depth) above = std::max(above, p->version());
  if (std::max(t.version(), above) <= since) return std::nullopt;
  if (!parent || depth > detail::kPoseChain) return detail::poseOf(&t);
  if (kept.of != parent->instanceId() || above > kept.at)
    kept = {parent->instanceId(), Transform::poseClock(), detail::poseOf(parent)};
  return detail::poseUnder(kept.pose, t);
}

Vector3 absScale(const Vector3& s) { return {std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)}; }

float dampingFor(float drag) {
  // The engine scales velocity by (1 - drag * dt) each step; Bullet by (1 - d)^dt.
  const double dt = TimeState::kFixedDeltaTime;
  const double f = 1.0 - std::max(0.0, static_cast<double>(drag)) * dt;
  if (f <= 0.0) return 1.0f;
  return static_cast<float>(1.0 - std::pow(f, 1.0 / dt));
}

float shapeVolume(const btCollisionShape* s) {
  constexpr float kPi = 3.14159265f;
  switch (s->getShapeType()) {
    case BOX_SHAPE_PROXYTYPE: {
      const btVector3 h = static_cast<const btBoxShape*>(s)->getHalfExtentsWithMargin();
      return 8.0f * h.x() * h.y() * h.z();
    }
    case SPHERE_SHAPE_PROXYTYPE: {
      const float r = static_cast<const btSphereShape*>(s)->getRadius();
      return 4.0f / 3.0f * kPi * r * r * r;
    }
    case CAPSULE_SHAPE_PROXYTYPE: {
      const auto* c = static_cast<const btCapsuleShape*>(s);
      const float r = c->getRadius();
      return kPi * r * r * (2.0f * c->getHalfHeight()) + 4.0f / 3.0f * kPi * r * r * r;
    }
    case CYLINDER_SHAPE_PROXYTYPE: {
      const auto* c = static_cast<const btCylinderShape*>(s);
      const btVector3 h = c->getHalfExtentsWithMargin();
      const float r = c->getRadius();
      return kPi * r * r * 2.0f * h[c->getUpAxis()];
    }
    default:
      return 1.0f;
  }
}

btTransform transformOf(const Vector3& p, const Quaternion& q) { return btTransform(toBt(q), toBt(p)); }

}  // namespace

namespace detail {

Pose poseOf(const Transform* t) {
  const Transform* chain[kPoseChain];
  int n = 0;
  for (const Transform* p = t; p && n < kPoseChain; p = p->parent()) chain[n++] = p;
  Pose pose;
  for (int i = n - 1; i >= 0; --i) pose = poseUnder(pose, *chain[i]);
  return pose;
}

Pose poseUnder(const Pose& parent, const Transform& t) {
  Pose pose;
  pose.position = parent.position + parent.rotation * Vector3::Scale(parent.scale, t.localPosition());
  pose.rotation = parent.rotation * t.localRotation();
  pose.scale = Vector3::Scale(parent.scale, t.localScale());
  return pose;
}

void TwDynamicsWorld::integrateTransforms(btScalar timeStep) {
  for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
    btRigidBody* body = m_nonStaticRigidBodies[i];
    if (!body->isActive() || body->isStaticOrKinematicObject()) continue;
    const auto* tag = static_cast<const PhysicsTag*>(body->getUserPointer());
    if (!tag || !tag->body) continue;
    const BodyRecord& b = *tag->body;
    btVector3 w = body->getAngularVelocity();
    if (b.constraints != RigidbodyConstraints::None) {
      // The solver's gyroscopic term ignores the factors; a frozen axis must not move at all.
      w *= b.angularFactor;
      body->setLinearVelocity(body->getLinearVelocity() * b.linearFactor);
    }
    const float limit = b.maxAngularVelocity;
    const float w2 = w.length2();
    if (limit >= 0.0f && w2 > limit * limit) w *= limit / std::sqrt(w2);
    body->setAngularVelocity(w);
  }
  btDiscreteDynamicsWorld::integrateTransforms(timeStep);
}

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const {
  if (!(a->m_collisionFilterGroup & b->m_collisionFilterMask) ||
      !(b->m_collisionFilterGroup & a->m_collisionFilterMask))
    return false;
  auto owner = [](const btBroadphaseProxy* p) -> const BodyRecord* {
    const auto* o = static_cast<const btCollisionObject*>(p->m_clientObject);
    const auto* tag = static_cast<const PhysicsTag*>(o->getUserPointer());
    if (!tag) return nullptr;
    return tag->body ? tag->body : (tag->collider ? tag->collider->body : nullptr);
  };
  const BodyRecord* oa = owner(a);
  return !oa || oa != owner(b);
}

}  // namespace detail

using detail::poseOf;

// ---------------------------------------------------------------- module

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {}

PhysicsWorld::~PhysicsWorld() {
  // The components outlive the module when the world tears down; leave them no stale records.
  for (auto& c : impl_->colliders)
    if (!c->removed && c->collider) PhysicsAccess::record(*c->collider) = nullptr;
  for (auto& b : impl_->bodies)
    if (!b->removed && b->rb) PhysicsAccess::record(*b->rb) = nullptr;
}

Vector3 PhysicsWorld::gravity() const { return fromBt(impl_->gravity); }

void PhysicsWorld::setGravity(const Vector3& g) {
  impl_->gravity = toBt(g);
  impl_->world.setGravity(impl_->gravity);
  // Bullet skips sleeping bodies here; they must fall the new way when they wake.
  for (auto& b : impl_->bodies)
    if (!b->removed && b->body && b->useGravity && !b->kinematic) b->body->setGravity(impl_->gravity);
}

void PhysicsWorld::syncTransforms() { impl_->prepare(); }

PhysicsWorld::Stats PhysicsWorld::stats() const {
  Stats s;
  for (const auto& b : impl_->bodies)
    if (!b->removed) {
      ++s.bodies;
      if (b->awake()) ++s.awakeBodies;
    }
  for (const auto& c : impl_->colliders)
    if (!c->removed) ++s.colliders;
  s.touchingPairs = static_cast<int>(impl_->touching.size());
  return s;
}

void PhysicsWorld::afterFixedUpdate(float dt) { impl_->step(dt); }

void PhysicsWorld::componentActiveChanged(Component& c, bool active) {
  if (auto* col = ComponentCast<Collider>::of(&c)) {
    active ? impl_->addCollider(*col) : impl_->removeCollider(*col);
  } else if (auto* rb = ComponentCast<Rigidbody>::of(&c)) {
    active ? impl_->addBody(*rb) : impl_->removeBody(*rb);
  }
  if (ComponentCast<PhysicsReceiver>::of(&c)) ++impl_->receiverEpoch;
}

void PhysicsWorld::componentDestroyed(Component& c) { componentActiveChanged(c, false); }

// ---------------------------------------------------------------- Impl: set-up

PhysicsWorld::Impl::Impl() {
  // Bullet keeps the sleep delay as a process-wide setting; every world uses the same value.
  gDeactivationTime = kSleepTime;
  boxSphere.m_swapped = true;
  dispatcher.registerCollisionCreateFunc(SPHERE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, &sphereBox);
  dispatcher.registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, SPHERE_SHAPE_PROXYTYPE, &boxSphere);
  world.setGravity(gravity);
  world.setForceUpdateAllAabbs(false);  // static parts update their boxes when they move
  world.getPairCache()->setOverlapFilterCallback(&filter);
}

PhysicsWorld::Impl::~Impl() {
  for (auto& b : bodies)
    if (b->inWorld) world.removeRigidBody(b->body.get());
  for (auto& c : colliders)
    if (c->object && c->object->getBroadphaseHandle()) world.removeCollisionObject(c->object.get());
}

// ---------------------------------------------------------------- Impl: registration

void PhysicsWorld::Impl::addCollider(Collider& c) {
  if (PhysicsAccess::record(c)) return;
  auto rec = std::make_unique<ColliderRecord>();
  rec->tag.collider = rec.get();
  rec->collider = &c;
  rec->order = c.instanceId();
  PhysicsAccess::record(c) = rec.get();
  markDirty(*rec);
  colliders.push_back(std::move(rec));
}

void PhysicsWorld::Impl::removeCollider(Collider& c) {
  ColliderRecord* rec = PhysicsAccess::record(c);
  if (!rec) return;
  dropPairs(rec->order);
  detach(*rec);  // its shape stays alive in the record until the body no longer uses it
  rec->removed = true;
  PhysicsAccess::record(c) = nullptr;
  hasRemoved = true;
  structureDirty = true;
}

void PhysicsWorld::Impl::addBody(Rigidbody& rb) {
  if (PhysicsAccess::record(rb)) return;
  auto rec = std::make_unique<BodyRecord>();
  rec->tag.body = rec.get();
  rec->rb = &rb;
  rec->order = rb.instanceId();
  PhysicsAccess::record(rb) = rec.get();
  markDirty(*rec);
  bodies.push_back(std::move(rec));
  // Colliders already there (on the object or its children) may now belong to this body.
  for (Collider* col : rb.gameObject()->GetComponentsInChildren<Collider>())
    if (ColliderRecord* cr = PhysicsAccess::record(*col)) markDirty(*cr);
}

void PhysicsWorld::Impl::removeBody(Rigidbody& rb) {
  BodyRecord* rec = PhysicsAccess::record(rb);
  if (!rec) return;
  if (rec->inWorld) removeFromWorld(*rec);
  // Its colliders become static, or join a body further up, at the next flush.
  auto parts = rec->solids;
  parts.insert(parts.end(), rec->triggers.begin(), rec->triggers.end());
  for (ColliderRecord* c : parts) {
    if (c->object) {
      if (c->object->getBroadphaseHandle()) world.removeCollisionObject(c->object.get());
      c->object.reset();
    }
    c->body = nullptr;
    c->childIndex = -1;
    c->placed = false;
    markDirty(*c);
  }
  rec->solids.clear();
  rec->triggers.clear();
  PhysicsAccess::storedVelocity(rb) = {};  // a body that comes back starts at rest
  PhysicsAccess::storedAngularVelocity(rb) = {};
  PhysicsAccess::pending(rb) = {};
  rec->removed = true;
  PhysicsAccess::record(rb) = nullptr;
  hasRemoved = true;
  structureDirty = true;
}

void PhysicsWorld::Impl::markDirty(ColliderRecord& c) {
  if (!c.dirty) {
    c.dirty = true;
    dirtyColliders.push_back(&c);
  }
  structureDirty = true;
}

void PhysicsWorld::Impl::markDirty(BodyRecord& b) {
  if (!b.dirty) {
    b.dirty = true;
    dirtyBodies.push_back(&b);
  }
  structureDirty = true;
}

void PhysicsWorld::Impl::compact() {
  if (delivering || !hasRemoved) return;
  hasRemoved = false;
  std::erase_if(bodies, [](const auto& b) { return b->removed; });
  std::erase_if(colliders, [](const auto& c) { return c->removed; });
}

// ---------------------------------------------------------------- Impl: scene to Bullet

void PhysicsWorld::Impl::prepare() {
  flush();  // first, so no body still holds the shape of a removed collider
  detectChanges();
  flush();
}

BodyRecord* PhysicsWorld::Impl::findBody(const Collider& c) const {
  for (const Transform* t = c.transform(); t; t = t->parent())
    for (const auto& comp : t->gameObject()->components())
      if (auto* rb = ComponentCast<Rigidbody>::of(comp.get()))
        if (BodyRecord* b = PhysicsAccess::record(*rb)) return b;
  return nullptr;
}

std::unique_ptr<btCollisionShape> PhysicsWorld::Impl::makeShape(const ColliderShape& d, const Vector3& s) const {
  auto sized = [](float v) { return std::max(std::fabs(v), kMinimumSize); };
  auto margined = [](btConvexInternalShape& shape, float smallestHalf) {
    // Bullet's margin sits inside boxes and cylinders; small pieces need a smaller one.
    shape.setMargin(std::min(kDefaultMargin, 0.2f * smallestHalf));
  };
  switch (d.kind) {
    case ColliderShape::Kind::Box: {
      const btVector3 half(sized(d.size.x * s.x) * 0.5f, sized(d.size.y * s.y) * 0.5f, sized(d.size.z * s.z) * 0.5f);
      auto box = std::make_unique<btBoxShape>(half);
      margined(*box, half[half.minAxis()]);
      return box;
    }
    case ColliderShape::Kind::Sphere:
      return std::make_unique<btSphereShape>(sized(d.radius * std::max({s.x, s.y, s.z})));
    case ColliderShape::Kind::Capsule: {
      const int axis = std::clamp(d.direction, 0, 2);
      const float along = axis == 0 ? s.x : (axis == 1 ? s.y : s.z);
      const float across = axis == 0 ? std::max(s.y, s.z) : (axis == 1 ? std::max(s.x, s.z) : std::max(s.x, s.y));
      const float r = sized(d.radius * across);
      const float h = std::max(sized(d.height * along), 2.0f * r);
      if (axis == 0) return std::make_unique<btCapsuleShapeX>(r, h - 2.0f * r);
      if (axis == 2) return std::make_unique<btCapsuleShapeZ>(r, h - 2.0f * r);
      return std::make_unique<btCapsuleShape>(r, h - 2.0f * r);
    }
    case ColliderShape::Kind::Cylinder: {
      const float r = sized(d.radius * std::max(s.x, s.z));
      const float halfH = sized(d.height * s.y) * 0.5f;
      auto cyl = std::make_unique<btCylinderShape>(btVector3(r, halfH, r));
      margined(*cyl, std::min(r, halfH));
      return cyl;
    }
  }
  return std::make_unique<btSphereShape>(kMinimumSize);
}

btTransform PhysicsWorld::Impl::colliderWorld(const ColliderRecord& c, const Pose& p) const {
  return transformOf(p.position + p.rotation * Vector3::Scale(p.scale, c.desc.center), p.rotation);
}

btTransform PhysicsWorld::Impl::bodyObjectPose(const BodyRecord& b) const {
  if (b.body) return b.body->getWorldTransform() * b.comInv;
  const Pose p = poseOf(b.rb->transform());
  return transformOf(p.position, p.rotation);
}

namespace {
// A collider's pose in its body object's frame, taken from the scene.
btTransform relativeToBody(const BodyRecord& b, const ColliderRecord& c, const Pose& p) {
  const Transform* bt = b.rb->transform();
  if (c.collider->transform() == bt)  // exact for the common case of a collider on the body's object
    return btTransform(btQuaternion::getIdentity(), toBt(Vector3::Scale(p.scale, c.desc.center)));
  const Pose bp = poseOf(bt);
  const btTransform body = transformOf(bp.position, bp.rotation);
  const btTransform world = transformOf(p.position + p.rotation * Vector3::Scale(p.scale, c.desc.center), p.rotation);
  return body.inverseTimes(world);
}
}  // namespace

void PhysicsWorld::Impl::detach(ColliderRecord& c) {
  if (!c.placed) return;
  if (c.object) {
    if (c.object->getBroadphaseHandle()) world.removeCollisionObject(c.object.get());
    c.object.reset();
  }
  if (c.body) {
    auto& list = c.trigger ? c.body->triggers : c.body->solids;
    std::erase(list, &c);
    if (!c.trigger) markDirty(*c.body);
  }
  c.body = nullptr;
  c.childIndex = -1;
  c.placed = false;
}

namespace {
void insertByOrder(std::vector<ColliderRecord*>& list, ColliderRecord* r) {
  list.insert(std::upper_bound(list.begin(), list.end(), r, [](auto* x, auto* y) { return x->order < y->order; }), r);
}

std::unique_ptr<btCollisionObject> newCollisionObject(ColliderRecord& c) {
  auto o = std::make_unique<btCollisionObject>();
  o->setCollisionShape(c.shape.get());
  o->setUserPointer(&c.tag);
  return o;
}
}  // namespace

void PhysicsWorld::Impl::refreshCollider(ColliderRecord& c) {
  Collider& col = *c.collider;
  const Transform* t = col.transform();
  BodyRecord* nb = findBody(col);
  const ColliderShape desc = col.shapeDescription();
  const bool trig = col.isTrigger;
  const Pose p = poseOf(t);
  const Vector3 scale = absScale(p.scale);

  if (c.placed && trig != c.trigger) dropPairs(c.order);  // a collider turned into a trigger starts afresh
  const bool sameHome = c.placed && c.body == nb && c.trigger == trig;
  if (!sameHome) detach(c);
  const bool reshape = !c.shape || !(desc == c.desc) || !(scale == c.scale);
  if (reshape) {
    if (c.shape) retiredShapes.push_back(std::move(c.shape));
    c.shape = makeShape(desc, scale);
  }
  c.desc = desc;
  c.scale = scale;
  c.trigger = trig;
  std::tie(c.structSig, c.versionSig) = chainSig(t, nb ? nb->rb->transform() : nullptr);
  c.signedAt = Transform::poseClock();
  if (nb)
    placeOnBody(c, *nb, p, !sameHome, reshape);
  else
    placeStatic(c, p, !sameHome, reshape);
  c.body = nb;
  c.placed = true;
}

// A solid part of a body goes into its compound (rebuilt later); a trigger on a body is an
// object of its own that follows the body. `moved`: new to this body or kind; `reshaped`: a new shape.
void PhysicsWorld::Impl::placeOnBody(ColliderRecord& c, BodyRecord& b, const Pose& p, bool moved, bool reshaped) {
  c.local = relativeToBody(b, c, p);
  if (!c.trigger) {
    if (moved) insertByOrder(b.solids, &c);
    markDirty(b);  // shape, place or membership of the compound changed
    return;
  }
  if (moved) {
    c.object = newCollisionObject(c);
    c.object->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE);
    c.object->forceActivationState(DISABLE_DEACTIVATION);
    c.object->setWorldTransform(bodyObjectPose(b) * c.local);
    world.addCollisionObject(c.object.get(), kBodyTrigger, kAll);
    insertByOrder(b.triggers, &c);
  } else {
    if (reshaped) c.object->setCollisionShape(c.shape.get());
    c.object->setWorldTransform(bodyObjectPose(b) * c.local);
    world.updateSingleAabb(c.object.get());
  }
}

// A collider without a body: a static object, solid or trigger.
void PhysicsWorld::Impl::placeStatic(ColliderRecord& c, const Pose& p, bool moved, bool reshaped) {
  c.local = colliderWorld(c, p);
  if (!moved) {
    if (reshaped) c.object->setCollisionShape(c.shape.get());
    c.object->setWorldTransform(c.local);
    world.updateSingleAabb(c.object.get());
    return;
  }
  c.object = newCollisionObject(c);
  c.object->setFriction(kFriction);
  c.object->setWorldTransform(c.local);
  if (c.trigger) {
    // Kept awake so that a trigger placed around sleeping bodies still sees them.
    c.object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE);
    c.object->forceActivationState(DISABLE_DEACTIVATION);
    world.addCollisionObject(c.object.get(), kStaticTrigger, kMaskStaticTrigger);
  } else {
    c.object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
    c.object->forceActivationState(ISLAND_SLEEPING);
    world.addCollisionObject(c.object.get(), kStatic, kMaskStatic);
  }
}

void PhysicsWorld::Impl::rebuildBody(BodyRecord& b) {
  const btTransform objectPose = takeObjectPose(b);
  // The old compound may still be the body's shape; it goes once the body has the new one.
  std::unique_ptr<btCompoundShape> oldCompound = std::move(b.compound);
  btCollisionShape* shape = buildBodyShape(b);
  b.comInv = b.com.inverse();
  installShape(b, shape);
  oldCompound.reset();
  const btTransform bodyPose = objectPose * b.com;
  b.body->setWorldTransform(bodyPose);
  b.body->setInterpolationWorldTransform(bodyPose);
  b.applied = false;  // mass and inertia depend on the new shape
  applySettings(b);
  addToWorld(b);
  b.body->activate(true);
  placeTriggers(b);
}

// The pose of the body's object: from Bullet (the body leaving the world for its rebuild), or
// from the scene for a body not made yet.
btTransform PhysicsWorld::Impl::takeObjectPose(BodyRecord& b) {
  if (b.body) {
    const btTransform pose = b.body->getWorldTransform() * b.comInv;
    if (b.inWorld) removeFromWorld(b);
    return pose;
  }
  const Pose p = poseOf(b.rb->transform());
  b.lastPos = p.position;
  b.lastRot = p.rotation;
  b.lossy = absScale(p.scale);
  resign(b);
  return transformOf(p.position, p.rotation);
}

// One solid is the body's shape itself; none or several make a compound. Sets the centre of
// mass and the inertia of a unit mass.
btCollisionShape* PhysicsWorld::Impl::buildBodyShape(BodyRecord& b) {
  if (b.solids.size() == 1) {
    ColliderRecord& s = *b.solids[0];
    s.childIndex = -1;
    b.com = s.local;
    s.shape->calculateLocalInertia(1.0f, b.unitInertia);
    return s.shape.get();
  }
  buildCompound(b);
  return b.compound.get();
}

void PhysicsWorld::Impl::buildCompound(BodyRecord& b) {
  const std::size_t n = b.solids.size();
  b.compound = std::make_unique<btCompoundShape>(true, static_cast<int>(n));
  if (n == 0) {
    b.com = btTransform::getIdentity();
    b.unitInertia = btVector3(1, 1, 1);
    return;
  }
  // Uniform density: each part weighs by its volume; the body turns about the combined
  // centre of mass and principal axes.
  std::vector<btScalar> masses(n);
  float total = 0.0f;
  for (std::size_t i = 0; i < n; ++i) total += (masses[i] = shapeVolume(b.solids[i]->shape.get()));
  for (auto& m : masses) m = total > 0.0f ? m / total : 1.0f / static_cast<float>(n);
  for (std::size_t i = 0; i < n; ++i) {
    b.compound->addChildShape(b.solids[i]->local, b.solids[i]->shape.get());
    b.solids[i]->childIndex = static_cast<int>(i);
  }
  btTransform principal;
  btVector3 inertia;
  b.compound->calculatePrincipalAxisTransform(masses.data(), principal, inertia);
  const btTransform inv = principal.inverse();
  for (std::size_t i = 0; i < n; ++i)
    b.compound->updateChildTransform(static_cast<int>(i), inv * b.solids[i]->local, i + 1 == n);
  b.com = principal;
  b.unitInertia = inertia;
}

// Makes the Bullet body with the stored velocities, or hands the existing one its new shape.
void PhysicsWorld::Impl::installShape(BodyRecord& b, btCollisionShape* shape) {
  if (b.body) {
    b.body->setCollisionShape(shape);
    return;
  }
  btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, shape, b.unitInertia);
  b.body = std::make_unique<btRigidBody>(info);
  b.body->setUserPointer(&b.tag);
  b.body->setLinearVelocity(toBt(PhysicsAccess::storedVelocity(*b.rb)));
  b.body->setAngularVelocity(toBt(PhysicsAccess::storedAngularVelocity(*b.rb)));
}

void PhysicsWorld::Impl::applySettings(BodyRecord& b) {
  const Rigidbody& rb = *b.rb;
  const float mass = std::max(rb.mass, kMinimumMass);
  if (b.applied && mass == b.mass && rb.isKinematic == b.kinematic && rb.useGravity == b.useGravity &&
      rb.drag == b.drag && rb.angularDrag == b.angularDrag && rb.constraints == b.constraints &&
      rb.maxAngularVelocity == b.maxAngularVelocity)
    return;
  const bool kinematicChanged = b.applied && rb.isKinematic != b.kinematic;
  const bool readd = b.inWorld && kinematicChanged;  // the broadphase groups change
  if (readd) removeFromWorld(b);

  btRigidBody& body = *b.body;
  int flags = body.getCollisionFlags();
  if (rb.isKinematic) {
    body.setMassProps(0.0f, btVector3(0, 0, 0));
    flags = (flags & ~btCollisionObject::CF_STATIC_OBJECT) | btCollisionObject::CF_KINEMATIC_OBJECT;
  } else {
    body.setMassProps(mass, b.unitInertia * mass);
    flags &= ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT);
  }
  body.setCollisionFlags(flags);
  body.updateInertiaTensor();
  if (kinematicChanged) {
    body.setLinearVelocity(btVector3(0, 0, 0));
    body.setAngularVelocity(btVector3(0, 0, 0));
  }
  body.setDamping(dampingFor(rb.drag), dampingFor(rb.angularDrag));
  body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
  body.setGravity(rb.useGravity && !rb.isKinematic ? gravity : btVector3(0, 0, 0));

  const int c = static_cast<int>(rb.constraints);
  b.linearFactor = btVector3(c & 2 ? 0.0f : 1.0f, c & 4 ? 0.0f : 1.0f, c & 8 ? 0.0f : 1.0f);
  b.angularFactor = btVector3(c & 16 ? 0.0f : 1.0f, c & 32 ? 0.0f : 1.0f, c & 64 ? 0.0f : 1.0f);
  body.setLinearFactor(b.linearFactor);
  body.setAngularFactor(b.angularFactor);
  body.setLinearVelocity(body.getLinearVelocity() * b.linearFactor);
  body.setAngularVelocity(body.getAngularVelocity() * b.angularFactor);

  // Bullet tests linear and angular speed apart; both thresholds come from the energy limit,
  // the angular one through the body's largest inertia per unit of mass.
  const float maxUnitInertia = std::max(b.unitInertia[b.unitInertia.maxAxis()], 1e-6f);
  body.setSleepingThresholds(std::sqrt(2.0f * kSleepEnergy),
                             std::clamp(std::sqrt(2.0f * kSleepEnergy / maxUnitInertia), 0.05f, 2.0f));
  body.setFriction(kFriction);
  body.setRestitution(0.0f);

  b.mass = mass;
  b.kinematic = rb.isKinematic;
  b.useGravity = rb.useGravity;
  b.drag = rb.drag;
  b.angularDrag = rb.angularDrag;
  b.constraints = rb.constraints;
  b.maxAngularVelocity = rb.maxAngularVelocity;
  b.applied = true;
  if (readd) {
    addToWorld(b);
    body.activate(true);
  }
}

void PhysicsWorld::Impl::addToWorld(BodyRecord& b) {
  int group = b.kinematic ? kKinematic : kDynamic;
  int mask = b.kinematic ? kMaskKinematic : kAll;
  if (b.solids.empty()) group = mask = 0;  // its triggers ride along as their own objects
  world.addRigidBody(b.body.get(), group, mask);
  b.inWorld = true;
}

void PhysicsWorld::Impl::removeFromWorld(BodyRecord& b) {
  world.removeRigidBody(b.body.get());
  b.inWorld = false;
}

void PhysicsWorld::Impl::teleport(BodyRecord& b, const Vector3& pos, const Quaternion& rot) {
  const btTransform target = transformOf(pos, rot) * b.com;
  if (b.kinematic) {
    b.body->setWorldTransform(target);
    b.body->setInterpolationWorldTransform(target);  // a jump, not a sweep: no velocity
  } else if (PhysicsAccess::hasMovePosition(*b.rb) || PhysicsAccess::hasMoveRotation(*b.rb)) {
    // The script's move places it again with setCenterOfMassTransform before the step, and
    // before anything reads the rest of what that sets (the sweep's velocities, the inertia
    // turned with the body): only the pose and the sweep's start, which the box below reads.
    b.body->getWorldTransform() = target;
    b.body->getInterpolationWorldTransform() = target;
  } else {
    b.body->setCenterOfMassTransform(target);
  }
  b.body->activate(true);
  if (b.inWorld) world.updateSingleAabb(b.body.get());
  b.lastPos = pos;
  b.lastRot = rot;
  placeTriggers(b);
}

void PhysicsWorld::Impl::placeTriggers(BodyRecord& b) {
  if (b.triggers.empty()) return;
  const btTransform objectPose = bodyObjectPose(b);
  for (ColliderRecord* t : b.triggers) {
    if (!t->object) continue;
    t->object->setWorldTransform(objectPose * t->local);
    world.updateSingleAabb(t->object.get());
  }
}

void PhysicsWorld::Impl::resign(BodyRecord& b) { b.signedAt = Transform::poseClock(); }

void PhysicsWorld::Impl::detectChanges() {
  for (auto& up : bodies) {
    BodyRecord& b = *up;
    if (b.removed || !b.body) continue;
    // Every stamp on the chain was at most `signedAt` when it was taken: a later one is a write
    // (or a re-parenting) since, which the pose below then shows, or not.
    const std::optional<Pose> changed = changedPose(*b.rb->transform(), b.signedAt, b.parentPose);
    if (!changed) continue;
    b.signedAt = Transform::poseClock();
    const Pose& p = *changed;
    const Vector3 lossy = absScale(p.scale);
    if (!(lossy == b.lossy)) {
      b.lossy = lossy;
      for (ColliderRecord* c : b.solids) markDirty(*c);
      for (ColliderRecord* c : b.triggers) markDirty(*c);
    }
    if (!(p.position == b.lastPos) || !(p.rotation == b.lastRot)) teleport(b, p.position, p.rotation);
  }
  for (auto& up : colliders) {
    ColliderRecord& c = *up;
    if (c.removed || c.dirty || !c.placed) continue;
    const Collider& col = *c.collider;
    if (col.isTrigger != c.trigger || !(col.shapeDescription() == c.desc)) {
      markDirty(c);
      continue;
    }
    const Transform* t = col.transform();
    const Transform* stop = c.body ? c.body->rb->transform() : nullptr;
    if (t == stop) continue;  // on the body's own object: the body follows its transform
    const auto sig = changedChainSig(t, stop, c.signedAt);
    if (!sig) continue;
    if (sig->first != c.structSig) {  // re-parented: it may belong to another body now
      markDirty(c);
      continue;
    }
    if (sig->second == c.versionSig) continue;
    c.versionSig = sig->second;
    const Pose p = poseOf(t);
    if (!(absScale(p.scale) == c.scale)) {
      markDirty(c);
      continue;
    }
    if (c.body) {
      c.local = relativeToBody(*c.body, c, p);
      if (c.trigger) {
        if (c.object) {
          c.object->setWorldTransform(bodyObjectPose(*c.body) * c.local);
          world.updateSingleAabb(c.object.get());
        }
      } else {
        markDirty(*c.body);
      }
    } else {
      c.local = colliderWorld(c, p);
      c.object->setWorldTransform(c.local);
      world.updateSingleAabb(c.object.get());
      movedStatics.push_back(c.order);
    }
  }
  wakeAroundMovedStatics();  // a moved floor should not leave sleeping bodies in the air
}

void PhysicsWorld::Impl::flush() {
  if (!structureDirty) return;
  structureDirty = false;
  std::vector<ColliderRecord*> cols;
  cols.swap(dirtyColliders);
  for (ColliderRecord* c : cols) {
    if (c->removed) continue;
    c->dirty = false;
    refreshCollider(*c);
  }
  std::vector<BodyRecord*> bs;
  bs.swap(dirtyBodies);
  for (BodyRecord* b : bs) {
    if (b->removed) continue;
    b->dirty = false;
    rebuildBody(*b);
  }
  retiredShapes.clear();
  compact();
}

}  // namespace tw
