#pragma once

#include <string>

#include "engine/anim/Animator.hpp"
#include "engine/anim/StateMachineBehaviour.hpp"

namespace tw {

// On an animator state: entering the state clears the bool parameter `m_boolName`.
class AnimationSetBool : public StateMachineBehaviour {
 public:
  std::string m_boolName;

  void OnStateEnter(Animator& animator) override { animator.SetBool(m_boolName, false); }
};

}  // namespace tw
