#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"

namespace tw {

// Marks a disk piece as standing on the ground under its figure's player; no behaviour.
class PlayerCenterOnGround : public Component {
 public:
  Ref<GameObject> m_MainPlayer;
  int ground = 0;  // layer mask of the ground
 private:
  [[maybe_unused]] float distance = 0.25f;
};

}  // namespace tw
