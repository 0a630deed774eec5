#pragma once

#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"

namespace tw {

// Obstacle components that courses carry without behaviour of their own.
class ActivateAndDeactivateObstacle : public Component {};
class EachObjectScript : public Component {};
class FrontObjectMover : public Component {};
class NewBehaviourScript : public Component {};
class NewBehaviourScript1 : public Component {};
class PlatformScript : public Component {};
class RowRotater : public Component {};
class Step_Obstacle_1 : public Component {
 public:
  std::vector<Ref<GameObject>> m_Steps;  // nothing fills or reads it
};
class VerticalAngleRotator : public Component {};
class ZU_TM_StepScript : public Component {};

}  // namespace tw
