#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/math/Vector3.hpp"
#include "engine/physics/Collider.hpp"

namespace tw {

// Hides an obstacle (collider off, first child hidden) while it moves toward +X and shows it while
// it moves toward -X; standing still keeps the state.
class FeverDirection : public Component {
 public:
  void Start() override;
  void LateUpdate() override;

 private:
  Vector3 LastPOS{};
  Vector3 NextPOS{};
  Ref<Collider> collider;
  Ref<GameObject> m_Children;
};

}  // namespace tw
