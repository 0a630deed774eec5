#pragma once

#include "engine/core/GameObject.hpp"
#include "game/kits/PrefabType.hpp"

namespace tw {

// One kind's pool configuration, authored in the scene.
struct PrefabData {
  PrefabType prefabType = PrefabType::None;
  Ref<GameObject> prefab;  // the template copied for this kind
  int initialPoolSize = 0;
  bool autoScale = false;  // the pool may grow when nothing is free
};

}  // namespace tw
