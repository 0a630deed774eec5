#pragma once

#include "engine/core/Component.hpp"

namespace tw {

// Faces the world origin while a level is in play.
class EmojiScript : public Component {
 public:
  void Update() override;
};

}  // namespace tw
