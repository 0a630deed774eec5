#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/StateMachineBehaviour.hpp"
#include "engine/core/Component.hpp"
#include "engine/math/Quaternion.hpp"
#include "engine/math/Vector3.hpp"

namespace tw {

// Named bool and float parameters that drive an object's animation, the state it is in (behaviours
// attached to a state hear when it is entered), and one looping motion of its own: every
// `cycleSeconds` the object hops `bobHeight` up and rocks `swingDegrees` either side about
// `swingAxis` (its own forward axis unless set), around the pose it had on its first frame.
// Playback runs at `speed`, multiplied by the float parameter named `speedParameter` when one is
// named (a state's speed multiplier). With `moveParameter` named, the animation also carries its
// object forward (root motion) at `moveSpeed` units per second while that bool is set and the bool
// named `holdParameter` (if any) is not: a run that a swing or a stop holds in place.
class Animator : public Component {
 public:
  float speed = 1.0f;
  float bobHeight = 0.0f;
  float swingDegrees = 0.0f;
  Vector3 swingAxis{0.0f, 0.0f, 1.0f};
  float cycleSeconds = 1.0f;
  std::string speedParameter;
  std::string moveParameter;
  std::string holdParameter;
  float moveSpeed = 0.0f;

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
  [[nodiscard]] bool HasFloat(std::string_view name) const { return floats_.count(std::string(name)) != 0; }

  // Playback speed in use: speed times the speed parameter (1 while it is not set).
  [[nodiscard]] float playbackSpeed() const;
  // Cycles played so far.
  [[nodiscard]] float normalizedTime() const noexcept { return normalizedTime_; }

  void Update() override;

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
  float normalizedTime_ = 0.0f;
  bool posed_ = false;
  Vector3 restPosition_;
  Quaternion restRotation_;
};

}  // namespace tw
