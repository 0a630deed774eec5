#pragma once

#include <string>

#include "engine/core/Component.hpp"
#include "engine/math/Vector3.hpp"

namespace tw {

// The floating-text manager that messages go through (list position, world position, text).
// Its styles and animation are not built yet: a request shows nothing for now.
class FloatingText : public Component {
 public:
  static inline Ref<FloatingText> instance;
  static void resetStatics() { instance = nullptr; }

  // Before its first frame the first manager becomes the one that requests reach.
  void Start() override {
    if (!instance) instance = this;
  }
  virtual void InitializeScriptableText(int listPosition, const Vector3& pos, const std::string& msg) {
    (void)listPosition;
    (void)pos;
    (void)msg;
  }
};

}  // namespace tw
