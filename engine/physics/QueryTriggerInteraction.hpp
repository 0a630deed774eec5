#pragma once

namespace tw {

// Whether a ray or overlap query sees trigger colliders.
enum class QueryTriggerInteraction {
  UseGlobal = 0,  // the world's setting (Physics::queriesHitTriggers, true by default)
  Ignore = 1,
  Collide = 2,
};

}  // namespace tw
