#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/physics/Collider.hpp"

namespace tw {

// One part of a figure (trunk, centre base or limb), built at run time piece by piece with a
// pop-in: stacked disks for a "Player_Disk" player, a barrel of marble rings or a column of limb
// pieces otherwise. Disabling the part's collider during play makes it fall apart; enabling it
// again rebuilds it.
class ZU_ComponentModel : public Component {
 public:
  Ref<GameObject> m_MainPlayer;
  Ref<GameObject> m_MarblePrfab;
  Ref<GameObject> m_Prefab;
  int m_TotalCount = 0;

  void Start() override;
  void Update() override;

  Coroutine GenerateBody();
  Coroutine GenerateParts();
  Coroutine GenerateBodyMarble();
  Coroutine ScaleUpObject(Ref<GameObject> target, Vector3 startScale, Vector3 endScale, float duration);

  [[nodiscard]] bool generating() const noexcept { return isGeneratingObj; }

 private:
  void chooseBuild();
  void fallApart();

  int m_DisktoProcess = 0;
  bool isGeneratingObj = false;
  Ref<Collider> m_Collider;
};

}  // namespace tw
