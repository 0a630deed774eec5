#pragma once

#include <cstdint>
#include <set>

#include "engine/core/Component.hpp"

namespace tw {

// Releases its children's frozen rigid bodies and clears them away, then itself.
class ExplodeEffect : public Component {
 public:
  void Update() override;

 private:
  std::set<std::uint64_t> scheduled_;  // children whose destruction is already due
  bool selfScheduled_ = false;
};

}  // namespace tw
