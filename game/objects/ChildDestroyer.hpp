#pragma once

#include "engine/core/Component.hpp"

namespace tw {

// Once detached, scatters its children under gravity and clears itself and them away.
class ChildDestroyer : public Component {
 public:
  void Update() override;

 private:
  bool selfScheduled_ = false;
};

}  // namespace tw
