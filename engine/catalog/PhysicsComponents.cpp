#include "engine/catalog/EngineComponents.hpp"
#include "engine/content/ComponentRegistry.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "engine/physics/CapsuleCollider.hpp"
#include "engine/physics/CylinderCollider.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/physics/SphereCollider.hpp"

namespace tw {

void registerPhysicsComponents(ComponentRegistry& r) {
  r.add<Rigidbody>("Rigidbody")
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
