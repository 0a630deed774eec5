#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/StateMachineBehaviour.hpp"
#include "engine/core/Component.hpp"

namespace tw {

// Named bool and float parameters that drive an object's animation, and the state it is in;
// behaviours attached to a state hear when it is entered.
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

  void AddStateBehaviour(std::string state, std::shared_ptr<StateMachineBehaviour> b) {
    behaviours_.emplace_back(std::move(state), std::move(b));
  }
  // Enters `state` (again, if it is the current one).
  void Play(std::string_view state) {
    state_ = std::string(state);
    for (std::size_t i = 0; i < behaviours_.size(); ++i)
      if (behaviours_[i].first == state_) {
        const auto b = behaviours_[i].second;  // a callback may attach more
        b->OnStateEnter(*this);
      }
  }
  [[nodiscard]] const std::string& currentState() const noexcept { return state_; }

 private:
  std::vector<std::pair<std::string, std::shared_ptr<StateMachineBehaviour>>> behaviours_;
  std::string state_;
  std::map<std::string, bool> bools_;
  std::map<std::string, float> floats_;
};

}  // namespace tw
