// The physics step: forces and moves in, one Bullet step, poses out, then the step's messages.

#include <algorithm>

#include "engine/core/GameObject.hpp"
#include "engine/core/Transform.hpp"
#include "engine/core/World.hpp"
#include "engine/physics/PhysicsInternals.hpp"

namespace tw {

using detail::BodyRecord;
using detail::ColliderRecord;
using detail::ContactSample;
using detail::fromBt;
using detail::PhysicsAccess;
using detail::PhysicsTag;
using detail::toBt;
using detail::TouchingPair;

namespace {

// Two solids touch while Bullet keeps a contact point for them (within its breaking distance, a
// hundredth of a unit for shapes of unit size, as the engine's contact offset): that is also when
// the solver starts to act, so an enter reports the speed of the impact. A trigger needs a real
// overlap.
float touchLimit(bool trigger) { return trigger ? 0.0f : BT_LARGE_FLOAT; }

}  // namespace

// The order of the calls matters: prepare gives new bodies their Bullet objects before applyBodies
// uses them, and collectPairs reads the contacts this step left behind. The messages come last
// because they may change the scene.
void PhysicsWorld::Impl::step(float dt) {
  prepare();
  applyBodies(dt);
  world.stepSimulation(dt, 0);  // one step of exactly dt: no sub-stepping, no interpolation
  writeBack();
  collectPairs();

  enters.clear();
  stays.clear();
  exits.clear();
  std::size_t i = 0, j = 0;
  // Both lists are sorted, so one merge walk tells them apart. With touching {1-2, 1-5} and
  // current {1-5, 3-4}, 1-2 is an exit, 1-5 a stay and 3-4 an enter.
  while (i < touching.size() || j < current.size()) {
    if (j == current.size() || (i < touching.size() && touching[i] < current[j])) {
      exits.push_back(touching[i++]);
    } else if (i == touching.size() || current[j] < touching[i]) {
      enters.push_back(current[j++]);
    } else {
      // The entry from current is taken since its manifold is this step's. A sleeping pair gets no
      // stay but remains in the list, so it causes neither an exit now nor a second enter on
      // waking.
      if (current[j].awake) stays.push_back(current[j]);
      ++i;
      ++j;
    }
  }
  // Swapped before the messages go out, so that a collider removed by a message is dropped by
  // dropPairs from the new list. The three message lists are copies and can still be walked
  // meanwhile.
  touching.swap(current);
  deliver();
}

void PhysicsWorld::Impl::applyBodies(float dt) {
  for (auto& up : bodies) {
    BodyRecord& b = *up;
    if (b.removed || !b.body) continue;
    Rigidbody& rb = *b.rb;
    // Comes first because the code below depends on the current kinematic flag, inverse mass and
    // axis factors.
    applySettings(b);
    btRigidBody& body = *b.body;

    // These are references into the Rigidbody, so clearing them below uses up the request and a
    // move acts for one step only.
    bool& hasPos = PhysicsAccess::hasMovePosition(rb);
    bool& hasRot = PhysicsAccess::hasMoveRotation(rb);
    if (hasPos || hasRot) {
      // What is not moved stays where the object is now (the body's pose less its centre of
      // mass): of that, only the part kept is worked out.
      const btTransform& now = body.getWorldTransform();
      const btVector3 pos = hasPos ? toBt(PhysicsAccess::movePosition(rb)) : now(b.comInv.getOrigin());
      const btQuaternion rot =
          hasRot ? toBt(PhysicsAccess::moveRotation(rb).normalized()) : (now * b.comInv).getRotation();
      // Bullet's pose is that of the centre of mass. With com at (0, 1, 0) and no rotation, moving
      // the object to (5, 0, 0) puts the body at (5, 1, 0).
      const btTransform target = btTransform(rot, pos) * b.com;
      if (b.kinematic) {
        body.setWorldTransform(target);  // Bullet derives the sweep velocity from the last pose
        // Tells writeBack to copy this pose to the transform; kinematic bodies without the mark
        // are passed over there.
        b.movedByPhysics = true;
      } else {
        body.setCenterOfMassTransform(target);
      }
      body.activate(true);
      // Triggers are collision objects of their own, so they must follow now for the step to test
      // them at the new place.
      placeTriggers(b);
      hasPos = hasRot = false;
    }

    auto& p = PhysicsAccess::pending(rb);
    if (p.any) {
      if (!b.kinematic) {
        // Each kind is turned into a change of velocity. With mass 2 and dt 0.02, an acceleration
        // of 10, an impulse of 4 and a velocity change of 1 give 0.2 + 2 + 1 = 3.2. The factor
        // cancels frozen axes.
        const btVector3 dv =
            (toBt(p.acceleration) * dt + toBt(p.impulse) * body.getInvMass() + toBt(p.velocityChange)) * b.linearFactor;
        const btVector3 dw =
            (toBt(p.angularAcceleration) * dt + body.getInvInertiaTensorWorld() * toBt(p.angularImpulse) +
             toBt(p.angularVelocityChange)) *
            b.angularFactor;
        body.setLinearVelocity(body.getLinearVelocity() + dv);
        body.setAngularVelocity(body.getAngularVelocity() + dw);
        body.applyCentralForce(toBt(p.force));  // Bullet integrates F * dt / m itself
        body.applyTorque(toBt(p.torque));
        // Only a real push wakes the body, so a script adding zero forces every step does not keep
        // it from sleeping.
        if (!dv.isZero() || !dw.isZero() || !toBt(p.force).isZero() || !toBt(p.torque).isZero()) body.activate(true);
      }
      // Cleared for kinematic bodies too, otherwise what was added meanwhile would act at once
      // when the body turns dynamic.
      p = {};
    }
    // Taken before the solver changes it, so collision messages report the speed at impact and not
    // what is left after it.
    b.contactVelocity = body.getLinearVelocity();
  }
}

void PhysicsWorld::Impl::writeBack() {
  for (auto& up : bodies) {
    BodyRecord& b = *up;
    if (b.removed || !b.inWorld) continue;
    btRigidBody& body = *b.body;
    if (b.kinematic) {
      // A kinematic body's velocity is known only once Bullet has compared its poses during the
      // step, so the value from applyBodies is replaced here.
      b.contactVelocity = body.getLinearVelocity();
      if (!b.movedByPhysics) continue;
      b.movedByPhysics = false;
    } else if (!body.isActive()) {
      continue;
    }
    const btTransform o = body.getWorldTransform() * b.comInv;
    const Vector3 pos = fromBt(o.getOrigin());
    const Quaternion rot = fromBt(o.getRotation());
    // An unchanged pose is not written, which spares the transform a needless change.
    if (!(pos == b.lastPos) || !(rot == b.lastRot)) {
      b.rb->transform()->setPositionAndRotation(pos, rot);
      b.lastPos = pos;
      b.lastRot = rot;
      resign(b);  // our own write is not a script's teleport
    }
    placeTriggers(b);
  }
}

// Finds the collider behind one side of a contact. Static parts and triggers carry their own
// record in the tag; a body's tag leads to its solids, where the child index selects one, as
// buildCompound adds children in the order of that list. Null when the record is missing, removed
// or out of range.
ColliderRecord* PhysicsWorld::Impl::colliderAt(const btCollisionObject* o, int childIndex) const {
  const auto* tag = static_cast<const PhysicsTag*>(o->getUserPointer());
  if (!tag) return nullptr;
  if (tag->collider) return tag->collider->removed ? nullptr : tag->collider;
  const BodyRecord* b = tag->body;
  if (!b || b->removed) return nullptr;
  ColliderRecord* c = nullptr;
  // A single solid is the body's shape itself, so there is no child index to go by.
  if (!b->compound)
    c = b->solids.empty() ? nullptr : b->solids.front();
  else if (childIndex >= 0 && childIndex < static_cast<int>(b->solids.size()))
    c = b->solids[static_cast<std::size_t>(childIndex)];
  return c && !c->removed ? c : nullptr;
}

void PhysicsWorld::Impl::collectPairs() {
  current.clear();
  const int n = dispatcher.getNumManifolds();
  for (int i = 0; i < n; ++i) {
    const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
    const int np = m->getNumContacts();
    // Bullet keeps a manifold while only the bounding boxes overlap; without points nothing
    // touches.
    if (np == 0) continue;
    const ColliderRecord* lastA = nullptr;
    const ColliderRecord* lastB = nullptr;
    for (int k = 0; k < np; ++k) {
      const btManifoldPoint& pt = m->getContactPoint(k);
      ColliderRecord* c0 = colliderAt(m->getBody0(), pt.m_index0);
      ColliderRecord* c1 = colliderAt(m->getBody1(), pt.m_index1);
      if (!c0 || !c1 || c0 == c1) continue;
      const bool trig = c0->trigger || c1->trigger;
      if (pt.getDistance() > touchLimit(trig)) continue;
      // Neighbouring points mostly repeat the same pair. This only saves work: duplicates that get
      // past it are erased after the sort.
      if (c0 == lastA && c1 == lastB) continue;
      lastA = c0;
      lastB = c1;
      TouchingPair tp;
      // The lower order always becomes a, so a pair has the same key whichever way round Bullet
      // lists it: orders 9 and 4 give lo 4 and hi 9.
      tp.aIsBody0 = c0->order < c1->order;
      tp.a = tp.aIsBody0 ? c0 : c1;
      tp.b = tp.aIsBody0 ? c1 : c0;
      tp.lo = tp.a->order;
      tp.hi = tp.b->order;
      tp.manifold = m;
      tp.trigger = trig;
      current.push_back(tp);
    }
  }
  // Sorting brings duplicates together for unique, and both the merge in step and the order of the
  // messages rely on it.
  std::sort(current.begin(), current.end());
  current.erase(std::unique(current.begin(), current.end(), [](const auto& x, const auto& y) { return x.sameKey(y); }),
                current.end());
  std::erase_if(current, [](const TouchingPair& p) {
    const BodyRecord* ba = p.a->body;
    const BodyRecord* bb = p.b->body;
    if (p.trigger) return !ba && !bb;  // a trigger needs a rigid body on one side
    return !((ba && !ba->kinematic) || (bb && !bb->kinematic));
  });
  // A side without a body counts as not awake, so a body asleep on a static floor makes a sleeping
  // pair.
  for (TouchingPair& p : current) p.awake = (p.a->body && p.a->body->awake()) || (p.b->body && p.b->body->awake());
}

// Forgets the pairs of one collider without an exit message. Since they leave touching, a collider
// that is still there, such as one turned into a trigger, gets a fresh enter at the next step.
void PhysicsWorld::Impl::dropPairs(std::uint64_t order) {
  std::erase_if(touching, [order](const TouchingPair& p) {
    if (p.lo != order && p.hi != order) return false;
    // What rested on it must notice it is gone.
    const ColliderRecord* other = p.lo == order ? p.b : p.a;
    if (other->body && other->body->body) other->body->body->activate(true);
    return true;
  });
}

// Uses the pairs of the last step, since those show which bodies rested on a static collider
// before it moved.
void PhysicsWorld::Impl::wakeAroundMovedStatics() {
  if (movedStatics.empty()) return;
  std::sort(movedStatics.begin(), movedStatics.end());
  auto moved = [&](std::uint64_t order) { return std::binary_search(movedStatics.begin(), movedStatics.end(), order); };
  for (const TouchingPair& p : touching) {
    if (moved(p.lo) && p.b->body && p.b->body->body) p.b->body->body->activate(true);
    if (moved(p.hi) && p.a->body && p.a->body->body) p.a->body->body->activate(true);
  }
  movedStatics.clear();
}

void PhysicsWorld::Impl::refreshReceivers(detail::ReceiverCache& cache, GameObject& go) {
  const auto& comps = go.components();
  // The epoch changes when a receiver is activated, deactivated or destroyed. The count also
  // catches one added while disabled, which must get messages too.
  if (cache.epoch == receiverEpoch && cache.componentCount == comps.size()) return;
  cache.list.clear();
  for (const auto& c : comps)
    if (auto* r = ComponentCast<PhysicsReceiver>::of(c.get())) cache.list.emplace_back(c.get(), r);
  cache.epoch = receiverEpoch;
  cache.componentCount = comps.size();
}

namespace {

// With skip 0 any receiver will do; with kCollisionStay (1), one whose ignoredStays is 3 does not
// count, as 3 & 1 is not zero. An empty list gives false.
bool anyTakes(const detail::ReceiverCache& cache, std::uint8_t skip) {
  return std::any_of(cache.list.begin(), cache.list.end(),
                     [skip](const auto& entry) { return (entry.second->ignoredStays() & skip) == 0; });
}

}  // namespace

bool PhysicsWorld::Impl::hasReceivers(ColliderRecord& c, std::uint8_t skip) {
  GameObject& go = *c.collider->gameObject();
  refreshReceivers(c.receivers, go);
  if (anyTakes(c.receivers, skip)) return true;
  // The body's object is asked only when it is another one, matching where deliverTo sends.
  if (c.body && c.body->rb->gameObject() != &go) {
    refreshReceivers(c.body->receivers, *c.body->rb->gameObject());
    return anyTakes(c.body->receivers, skip);
  }
  return false;
}

namespace {

template <class F>
void callOn(PhysicsWorld::Impl& impl, GameObject& go, detail::ReceiverCache& cache, std::uint8_t skip, F&& f) {
  if (!go.activeInHierarchy()) return;
  impl.refreshReceivers(cache, go);
  if (cache.list.empty()) return;
  impl.callList = cache.list;  // a message may add or destroy components of this object
  for (auto [comp, receiver] : impl.callList) {
    // Checked again for each receiver, because an earlier message may have ended the component or
    // deactivated the object, and hasReceivers only showed that at least one of them takes the
    // message.
    if (!comp->alive() || !go.activeInHierarchy() || (receiver->ignoredStays() & skip) != 0) continue;
    PhysicsReceiver* r = receiver;
    comp->world().guarded([&] { f(*r); });
  }
}

// To the collider's object, then to its rigid body's object when that is another one.
template <class F>
void deliverTo(PhysicsWorld::Impl& impl, ColliderRecord& c, std::uint8_t skip, F&& f) {
  GameObject& self = *c.collider->gameObject();
  callOn(impl, self, c.receivers, skip, f);
  // The first object's message may have removed this collider. The body is read only afterwards,
  // as it may have changed as well.
  if (c.removed) return;
  if (BodyRecord* b = c.body; b && b->rb->gameObject() != &self)
    callOn(impl, *b->rb->gameObject(), b->receivers, skip, f);
}

}  // namespace

void PhysicsWorld::Impl::deliver() {
  if (enters.empty() && stays.empty() && exits.empty()) return;
  // Contact points first: a message may remove objects and with them Bullet's manifolds.
  gatherContacts();
  // While set, compact frees no records, so the raw pointers in the message lists stay valid even
  // if a message calls syncTransforms.
  delivering = true;
  deliverTriggers(enters, &PhysicsReceiver::OnTriggerEnter, 0);
  deliverTriggers(stays, &PhysicsReceiver::OnTriggerStay, PhysicsReceiver::kTriggerStay);
  deliverTriggers(exits, &PhysicsReceiver::OnTriggerExit, 0);
  deliverCollisions(enters, &PhysicsReceiver::OnCollisionEnter, true, 0);
  deliverCollisions(stays, &PhysicsReceiver::OnCollisionStay, true, PhysicsReceiver::kCollisionStay);
  deliverCollisions(exits, &PhysicsReceiver::OnCollisionExit, false, 0);  // apart, so no points
  delivering = false;  // records removed meanwhile are freed by the next flush, after the rebuilds
}

// Copies the touching points of each solid pair that someone listens to into the contact pool.
void PhysicsWorld::Impl::gatherContacts() {
  contactPool.clear();
  for (auto* list : {&enters, &stays})
    for (TouchingPair& p : *list) {
      const std::uint8_t skip = list == &stays ? PhysicsReceiver::kCollisionStay : 0;
      if (p.trigger || !(hasReceivers(*p.a, skip) || hasReceivers(*p.b, skip))) continue;
      // An index and not a pointer, because the pool may move in memory as it grows.
      p.firstContact = static_cast<std::uint32_t>(contactPool.size());
      const btPersistentManifold* m = p.manifold;
      for (int k = 0; k < m->getNumContacts(); ++k) {
        const btManifoldPoint& pt = m->getContactPoint(k);
        if (pt.getDistance() > touchLimit(false)) continue;
        const ColliderRecord* c0 = colliderAt(m->getBody0(), pt.m_index0);
        const ColliderRecord* c1 = colliderAt(m->getBody1(), pt.m_index1);
        // The two bodies may touch through several of their colliders, so points of other pairs
        // are left out.
        if (!((c0 == p.a && c1 == p.b) || (c0 == p.b && c1 == p.a))) continue;
        ContactSample s;
        // The point lies midway between the two surfaces: heights 0.02 and 0 give 0.01.
        s.point = fromBt((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f);
        // Bullet's normal points from body 1 towards body 0.
        s.normal = fromBt(c0 == p.a ? pt.m_normalWorldOnB : -pt.m_normalWorldOnB);
        s.separation = pt.getDistance();
        contactPool.push_back(s);
      }
      p.contactCount = static_cast<std::uint32_t>(contactPool.size()) - p.firstContact;
    }
}

void PhysicsWorld::Impl::deliverTriggers(const std::vector<TouchingPair>& pairs,
                                         void (PhysicsReceiver::*message)(Collider&), std::uint8_t skip) {
  for (const TouchingPair& p : pairs) {
    // The lists were made before any message ran, so they can still name colliders that an earlier
    // message removed.
    if (!p.trigger || p.a->removed || p.b->removed) continue;
    if (!hasReceivers(*p.a, skip) && !hasReceivers(*p.b, skip)) continue;
    deliverTo(*this, *p.a, skip, [&](PhysicsReceiver& r) { (r.*message)(*p.b->collider); });
    if (p.a->removed || p.b->removed) continue;
    deliverTo(*this, *p.b, skip, [&](PhysicsReceiver& r) { (r.*message)(*p.a->collider); });
  }
}

void PhysicsWorld::Impl::deliverCollisions(const std::vector<TouchingPair>& pairs,
                                           void (PhysicsReceiver::*message)(const Collision&), bool withContacts,
                                           std::uint8_t skip) {
  for (const TouchingPair& p : pairs) {
    if (p.trigger || p.a->removed || p.b->removed) continue;
    if (!hasReceivers(*p.a, skip) && !hasReceivers(*p.b, skip)) continue;
    sendCollision(*p.a, *p.b, p, false, withContacts, message, skip);
    if (p.a->removed || p.b->removed) continue;
    // The samples hold normals towards a, so they are flipped for b.
    sendCollision(*p.b, *p.a, p, true, withContacts, message, skip);
  }
}

// The collision as `self` sees it (the other collider, its body, the points with normals
// towards `self`), to `self`'s object and body.
void PhysicsWorld::Impl::sendCollision(ColliderRecord& self, ColliderRecord& other, const TouchingPair& p, bool flip,
                                       bool withContacts, void (PhysicsReceiver::*message)(const Collision&),
                                       std::uint8_t skip) {
  // One object is reused for all collisions, so its contents hold only during the call; a receiver
  // must copy what it wants to keep.
  Collision& col = scratch;
  col.collider = other.collider;
  col.rigidbody = other.body ? other.body->rb : nullptr;
  col.gameObject = col.rigidbody ? col.rigidbody->gameObject() : other.collider->gameObject();
  col.transform = col.gameObject->transform();
  const btVector3 vs = self.body ? self.body->contactVelocity : btVector3(0, 0, 0);
  const btVector3 vo = other.body ? other.body->contactVelocity : btVector3(0, 0, 0);
  // The other's velocity as seen from self: falling at (0, -3, 0) onto a static floor gives (0, 3,
  // 0).
  col.relativeVelocity = fromBt(vo - vs);
  col.contacts.clear();
  if (withContacts)
    for (std::uint32_t i = 0; i < p.contactCount; ++i) {
      const ContactSample& s = contactPool[p.firstContact + i];
      col.contacts.push_back({s.point, flip ? -s.normal : s.normal, s.separation, self.collider, other.collider});
    }
  deliverTo(*this, self, skip, [&](PhysicsReceiver& r) { (r.*message)(col); });
}

}  // namespace tw
