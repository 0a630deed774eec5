#pragma once

#include "engine/core/Component.hpp"
#include "engine/render/TextMesh.hpp"

namespace tw {

// A numbered box: its label counts down the points a hammer still has to deal; at zero it breaks.
class BOX_Controller : public Component {
 public:
  Ref<TextMesh> label;
  int m_MaxValue = 0;
  int m_CurrentValue = 0;

  void Start() override;
  void Update() override;
};

}  // namespace tw
