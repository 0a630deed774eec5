#pragma once

#include <vector>

#include "engine/core/Component.hpp"
#include "engine/math/Color.hpp"
#include "engine/physics/PhysicsReceiver.hpp"
#include "engine/render/Material.hpp"

namespace tw {

// Recolours the disks that pass through it with the material of the level's colour slot.
class ColorBox : public Component, public PhysicsReceiver {
 public:
  Ref<Material> m_ColorMaterial;
  std::vector<Color> m_Color;

  // The colour slot of a level: (level - 1) mod 10, and 9 on every tenth level (and level 0).
  static int colorIndex(int level);

  void Start() override;
  void OnTriggerEnter(Collider& other) override;
};

}  // namespace tw
