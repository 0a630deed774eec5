#include "engine/catalog/EngineComponents.hpp"
#include "engine/content/ComponentRegistry.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "engine/physics/CapsuleCollider.hpp"
#include "engine/physics/CylinderCollider.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/physics/SphereCollider.hpp"

namespace tw {

namespace {

// The most rigid bodies one content file may make. The busiest shipped course makes 12
// (twelve_marbles; the figures build their pieces while they play, not from the file), and no
// scene more than 4, so 200 leaves a designer ample room. Bodies that overlap cost the physics
// step in pairs: 200 marbles dropped on one spot play 2 s in about 3 s headless, where 500 took
// 19 s and 2,000 minutes and 3 GB.
constexpr std::size_t kMaxRigidbodiesPerFile = 200;

}  // namespace

void registerPhysicsComponents(ComponentRegistry& r) {
  r.add<Rigidbody>("Rigidbody")
      .atMostPerFile(kMaxRigidbodiesPerFile)
      .field("mass", &Rigidbody::mass)
      .field("drag", &Rigidbody::drag)
      .field("angularDrag", &Rigidbody::angularDrag)
      .field("useGravity", &Rigidbody::useGravity)
      .field("isKinematic", &Rigidbody::isKinematic)
      .field("constraints", &Rigidbody::constraints)
      .field("maxAngularVelocity", &Rigidbody::maxAngularVelocity);
  r.add<BoxCollider>("BoxCollider")
      .field("isTrigger", &BoxCollider::isTrigger)
      .field("center", &BoxCollider::center)
      .field("size", &BoxCollider::size);
  r.add<SphereCollider>("SphereCollider")
      .field("isTrigger", &SphereCollider::isTrigger)
      .field("center", &SphereCollider::center)
      .field("radius", &SphereCollider::radius);
  r.add<CapsuleCollider>("CapsuleCollider")
      .field("isTrigger", &CapsuleCollider::isTrigger)
      .field("center", &CapsuleCollider::center)
      .field("radius", &CapsuleCollider::radius)
      .field("height", &CapsuleCollider::height)
      .field("direction", &CapsuleCollider::direction);
  r.add<CylinderCollider>("CylinderCollider")
      .field("isTrigger", &CylinderCollider::isTrigger)
      .field("center", &CylinderCollider::center)
      .field("radius", &CylinderCollider::radius)
      .field("height", &CylinderCollider::height);
}

}  // namespace tw
