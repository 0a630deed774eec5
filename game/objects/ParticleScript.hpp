#pragma once

#include "engine/core/Component.hpp"

namespace tw {

// A particle effect that clears itself away once detached.
class ParticleScript : public Component {
 public:
  void Update() override;

 private:
  bool scheduled_ = false;
};

}  // namespace tw
