#pragma once

#include <map>
#include <string>
#include <string_view>

#include "engine/core/Component.hpp"

namespace tw {

// Named bool and float parameters that drive an object's animation.
class Animator : public Component {
 public:
  float speed = 1.0f;
  void SetBool(std::string_view name, bool v) { bools_[std::string(name)] = v; }
  [[nodiscard]] bool GetBool(std::string_view name) const {
    auto it = bools_.find(std::string(name));
    return it != bools_.end() && it->second;
  }
  void SetFloat(std::string_view name, float v) { floats_[std::string(name)] = v; }
  [[nodiscard]] float GetFloat(std::string_view name) const {
    auto it = floats_.find(std::string(name));
    return it == floats_.end() ? 0.0f : it->second;
  }

 private:
  std::map<std::string, bool> bools_;
  std::map<std::string, float> floats_;
};

}  // namespace tw
