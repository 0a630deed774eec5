#pragma once

// The Bullet side of the physics module, shared by its .cpp files only; game code never includes
// this header.

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "engine/math/Quaternion.hpp"
#include "engine/math/Vector3.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/Collision.hpp"
#include "engine/physics/PhysicsReceiver.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/physics/SphereBoxAlgorithm.hpp"

namespace tw {
class Transform;
}  // namespace tw

namespace tw::detail {

struct BodyRecord;
struct ColliderRecord;

inline btVector3 toBt(const Vector3& v) { return {v.x, v.y, v.z}; }
inline Vector3 fromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion toBt(const Quaternion& q) { return {q.x, q.y, q.z, q.w}; }
inline Quaternion fromBt(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }

// The user pointer of every Bullet collision object we own: whose object it is.
struct PhysicsTag {
  BodyRecord* body = nullptr;          // a rigid body's own object
  ColliderRecord* collider = nullptr;  // a collider's own object (static, or a trigger riding a body)
};

// The physics receivers on one object, found once and refreshed when receivers come or go.
struct ReceiverCache {
  std::vector<std::pair<Component*, PhysicsReceiver*>> list;
  std::uint64_t epoch = ~std::uint64_t{0};
  std::size_t componentCount = 0;
};

// World pose of a transform without skew: position, rotation and product of the local scales.
struct Pose {
  Vector3 position;
  Quaternion rotation;
  Vector3 scale{1, 1, 1};
};

// World pose by folding the local values from the root down, over at most kPoseChain transforms
// (no skew, as the physics shapes cannot take it anyway).
inline constexpr int kPoseChain = 64;
Pose poseOf(const Transform* t);
// One step of that fold: `t` under a parent at `parent`.
Pose poseUnder(const Pose& parent, const Transform& t);

// A parent's world pose as of a moment on the transforms' clock (Transform::poseClock): scripts
// move marbles step after step under parents that seldom move.
struct KeptPose {
  std::uint64_t of = 0;  // the parent's instance id (an address may come back for another one)
  std::uint64_t at = 0;
  Pose pose;
};

struct ColliderRecord {
  PhysicsTag tag;
  Collider* collider = nullptr;
  std::uint64_t order = 0;     // the collider's creation order (its instance id)
  BodyRecord* body = nullptr;  // the body it is part of, or nullptr when static
  int childIndex = -1;         // its child in the body's compound shape (-1: the body's only shape)
  std::unique_ptr<btCollisionShape> shape;
  std::unique_ptr<btCollisionObject> object;  // own object: static, or a trigger riding its body
  ColliderShape desc;                         // what `shape` was built from
  Vector3 scale{1, 1, 1};
  bool trigger = false;
  bool placed = false;                             // in a body's lists, or its own object is in the world
  btTransform local = btTransform::getIdentity();  // attached: pose in the body object's frame; static: world pose
  std::uint64_t structSig = 0;                     // which transforms lie between it and its body (or the root)
  std::uint64_t versionSig = 0;                    // and their versions
  std::uint64_t signedAt = 0;                      // Transform::poseClock when they were taken
  bool dirty = false;
  bool removed = false;
  ReceiverCache receivers;
};

struct BodyRecord {
  PhysicsTag tag;
  Rigidbody* rb = nullptr;
  std::uint64_t order = 0;
  std::unique_ptr<btRigidBody> body;          // built at the first flush after it appeared
  std::unique_ptr<btCompoundShape> compound;  // for several solid colliders, or none
  std::vector<ColliderRecord*> solids;        // by creation order; the compound's children
  std::vector<ColliderRecord*> triggers;
  btTransform com = btTransform::getIdentity();  // object frame to body (centre of mass) frame
  btTransform comInv = btTransform::getIdentity();
  btVector3 unitInertia{1, 1, 1};  // principal inertia per unit of mass
  std::uint64_t signedAt = 0;      // Transform::poseClock when its pose was last read or written
  KeptPose parentPose;             // its object's parent, for the next read
  Vector3 lossy{1, 1, 1};
  Vector3 lastPos;  // the transform pose the body last took or wrote
  Quaternion lastRot;
  // Settings as last applied.
  bool applied = false;
  float mass = 0, drag = 0, angularDrag = 0, maxAngularVelocity = 0;
  bool useGravity = false, kinematic = false;
  RigidbodyConstraints constraints = RigidbodyConstraints::None;
  btVector3 linearFactor{1, 1, 1};
  btVector3 angularFactor{1, 1, 1};
  btVector3 contactVelocity{0, 0, 0};  // before the step, for collision messages
  bool movedByPhysics = false;         // a kinematic move this step: write the pose back
  bool inWorld = false;
  bool dirty = false;
  bool removed = false;
  ReceiverCache receivers;

  [[nodiscard]] bool awake() const { return body && body->getActivationState() != ISLAND_SLEEPING; }
};

// Reaches the private physics state of the components.
struct PhysicsAccess {
  static ColliderRecord*& record(Collider& c) { return c.record_; }
  static ColliderRecord* record(const Collider& c) { return c.record_; }
  static BodyRecord*& record(Rigidbody& r) { return r.record_; }
  static BodyRecord* record(const Rigidbody& r) { return r.record_; }
  static Rigidbody::Pending& pending(Rigidbody& r) { return r.pending_; }
  static Vector3& storedVelocity(Rigidbody& r) { return r.velocity_; }
  static Vector3& storedAngularVelocity(Rigidbody& r) { return r.angularVelocity_; }
  static bool& hasMovePosition(Rigidbody& r) { return r.hasMovePosition_; }
  static bool& hasMoveRotation(Rigidbody& r) { return r.hasMoveRotation_; }
  static Vector3& movePosition(Rigidbody& r) { return r.movePosition_; }
  static Quaternion& moveRotation(Rigidbody& r) { return r.moveRotation_; }
};

// Keeps the angular speed of each body within its limit before poses are integrated.
class TwDynamicsWorld final : public btDiscreteDynamicsWorld {
 public:
  using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

 protected:
  void integrateTransforms(btScalar timeStep) override;
};

// Pairs the broadphase may form: by filter group, and never two parts of one body.
struct PairFilter final : public btOverlapFilterCallback {
  bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override;
};

// A pair of colliders touching after a step.
struct TouchingPair {
  std::uint64_t lo = 0, hi = 0;  // creation orders, lo < hi
  ColliderRecord* a = nullptr;   // the collider with order lo
  ColliderRecord* b = nullptr;
  const btPersistentManifold* manifold = nullptr;
  bool aIsBody0 = true;
  bool trigger = false;
  bool awake = true;
  std::uint32_t firstContact = 0;  // the pair's points in the contact pool, seen from `a`
  std::uint32_t contactCount = 0;
  bool operator<(const TouchingPair& o) const { return lo != o.lo ? lo < o.lo : hi < o.hi; }
  [[nodiscard]] bool sameKey(const TouchingPair& o) const { return lo == o.lo && hi == o.hi; }
};

// A contact point taken out of Bullet before any message runs (a message may change the world).
struct ContactSample {
  Vector3 point;
  Vector3 normal;  // towards `a`
  float separation = 0.0f;
};

}  // namespace tw::detail

namespace tw {

struct PhysicsWorld::Impl {
  Impl();
  ~Impl();

  // --- registration (from the world's hooks) ---
  void addCollider(Collider& c);
  void removeCollider(Collider& c);
  void addBody(Rigidbody& rb);
  void removeBody(Rigidbody& rb);

  // --- keeping Bullet in step with the scene ---
  void prepare();  // detectChanges + flush: before a step or a query
  void detectChanges();
  void flush();
  void markDirty(detail::ColliderRecord& c);
  void markDirty(detail::BodyRecord& b);
  void refreshCollider(detail::ColliderRecord& c);
  void placeOnBody(detail::ColliderRecord& c, detail::BodyRecord& b, const detail::Pose& p, bool moved, bool reshaped);
  void placeStatic(detail::ColliderRecord& c, const detail::Pose& p, bool moved, bool reshaped);
  void detach(detail::ColliderRecord& c);
  void rebuildBody(detail::BodyRecord& b);
  [[nodiscard]] btTransform takeObjectPose(detail::BodyRecord& b);
  [[nodiscard]] btCollisionShape* buildBodyShape(detail::BodyRecord& b);
  void buildCompound(detail::BodyRecord& b);
  void installShape(detail::BodyRecord& b, btCollisionShape* shape);
  void applySettings(detail::BodyRecord& b);
  void addToWorld(detail::BodyRecord& b);
  void removeFromWorld(detail::BodyRecord& b);
  void teleport(detail::BodyRecord& b, const Vector3& pos, const Quaternion& rot);
  void placeTriggers(detail::BodyRecord& b);
  void resign(detail::BodyRecord& b);
  void compact();
  [[nodiscard]] detail::BodyRecord* findBody(const Collider& c) const;
  [[nodiscard]] std::unique_ptr<btCollisionShape> makeShape(const ColliderShape& d, const Vector3& scale) const;
  [[nodiscard]] btTransform colliderWorld(const detail::ColliderRecord& c, const detail::Pose& p) const;
  [[nodiscard]] btTransform bodyObjectPose(const detail::BodyRecord& b) const;

  // --- the step ---
  void step(float dt);
  void applyBodies(float dt);
  void writeBack();
  void collectPairs();
  void deliver();
  void gatherContacts();
  // `skip`: the stay message (PhysicsReceiver::kCollisionStay, kTriggerStay) whose receivers
  // that do not take it are passed over, or 0.
  void deliverTriggers(const std::vector<detail::TouchingPair>& pairs, void (PhysicsReceiver::*message)(Collider&),
                       std::uint8_t skip);
  void deliverCollisions(const std::vector<detail::TouchingPair>& pairs,
                         void (PhysicsReceiver::*message)(const Collision&), bool withContacts, std::uint8_t skip);
  void sendCollision(detail::ColliderRecord& self, detail::ColliderRecord& other, const detail::TouchingPair& p,
                     bool flip, bool withContacts, void (PhysicsReceiver::*message)(const Collision&),
                     std::uint8_t skip);
  void dropPairs(std::uint64_t order);  // ends a leaving collider's pairs, waking what touched it
  void wakeAroundMovedStatics();
  // Whether a receiver on the collider's object or its body's takes the message (`skip` as above).
  bool hasReceivers(detail::ColliderRecord& c, std::uint8_t skip);
  void refreshReceivers(detail::ReceiverCache& cache, GameObject& go);

  // --- queries ---
  [[nodiscard]] detail::ColliderRecord* colliderAt(const btCollisionObject* o, int childIndex) const;
  [[nodiscard]] bool accepts(const detail::ColliderRecord& c, LayerMask mask, bool hitTriggers) const;

  // Bullet links every block of its contact and algorithm pools when the world is made: 4,096
  // of each (its default) are 4.4 MB and a thousand page faults for every new world. Past the
  // pools Bullet takes blocks from the heap, with the same results.
  static btDefaultCollisionConstructionInfo poolSizes() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 128;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 128;
    return info;
  }
  btDefaultCollisionConfiguration config{poolSizes()};
  detail::SphereBoxAlgorithm::CreateFunc sphereBox, boxSphere;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  detail::TwDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  detail::PairFilter filter;
  btVector3 gravity{0.0f, -9.81f, 0.0f};

  std::vector<std::unique_ptr<detail::BodyRecord>> bodies;         // registration order
  std::vector<std::unique_ptr<detail::ColliderRecord>> colliders;  // registration order
  std::vector<detail::ColliderRecord*> dirtyColliders;
  std::vector<detail::BodyRecord*> dirtyBodies;
  std::vector<std::unique_ptr<btCollisionShape>> retiredShapes;  // freed once no body uses them
  bool structureDirty = false;
  bool hasRemoved = false;
  bool delivering = false;
  std::uint64_t receiverEpoch = 0;

  std::vector<std::uint64_t> movedStatics;     // static colliders a script moved since the last step
  std::vector<detail::TouchingPair> touching;  // after the last step, sorted
  std::vector<detail::TouchingPair> current;   // scratch for the next
  std::vector<detail::TouchingPair> enters, stays, exits;
  std::vector<detail::ContactSample> contactPool;
  std::vector<std::pair<Component*, PhysicsReceiver*>> callList;
  Collision scratch;
};

}  // namespace tw
