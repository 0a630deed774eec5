#pragma once

namespace tw {

// How Rigidbody::AddForce and AddTorque read their vector (the engine's numbering).
enum class ForceMode {
  Force = 0,           // continuous, per second, divided by the mass: dv = F * dt / m
  Acceleration = 5,    // continuous, per second, mass ignored: dv = a * dt
  Impulse = 1,         // instant, divided by the mass: dv = J / m
  VelocityChange = 2,  // instant, mass ignored: dv = v
};

}  // namespace tw
