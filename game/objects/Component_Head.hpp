#pragma once

#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"

namespace tw {

// The head of a figure, built once at start with a pop-in: a row of disks from a list of
// templates for a "Player_Disk" player, a ball of marble rings otherwise. Its first child, a
// fixed piece placed in the scene, stays. It never falls apart.
class Component_Head : public Component {
 public:
  Ref<GameObject> m_MainPlayer;
  std::vector<Ref<GameObject>> m_Prefab;
  int m_TotalCount = 0;
  Ref<GameObject> m_MarblePrfab;

  void Start() override;

  Coroutine GenerateBody();
  Coroutine GenerateBodyMarble();
  Coroutine ScaleUpObject(Ref<GameObject> target, Vector3 startScale, Vector3 endScale, float duration);

  [[nodiscard]] bool generating() const noexcept { return isGeneratingObj; }

 private:
  bool isGeneratingObj = false;
};

}  // namespace tw
