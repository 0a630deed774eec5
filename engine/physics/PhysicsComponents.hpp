#pragma once

namespace tw {

// Registers the physics component types (Rigidbody and the colliders) with their scene fields,
// so that content files can name them and Instantiate can copy them. Safe to call more than once.
void registerPhysicsComponents();

}  // namespace tw
