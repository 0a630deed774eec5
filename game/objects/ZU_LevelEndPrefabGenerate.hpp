#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"

namespace tw {

// Carries the template of the level-end dummy figure; nothing reads it.
class ZU_LevelEndPrefabGenerate : public Component {
 public:
  Ref<GameObject> m_PlayerDummyPrefab;
};

}  // namespace tw
