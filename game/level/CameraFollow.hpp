#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"

namespace tw {

enum class CAMERA_STATE { LEFT = 0, RIGHT = 1, TOP = 2, DEFAULT = 3 };

// Keeps the main camera at the depth offset it had to the followed object before the first frame;
// on the finish platform it circles the object instead.
class CameraFollow : public Component {
 public:
  static inline CAMERA_STATE _state = CAMERA_STATE::DEFAULT;
  static inline bool m_RotateMoveFlag = true;
  static void resetStatics() {
    _state = CAMERA_STATE::DEFAULT;
    m_RotateMoveFlag = true;
  }

  Ref<GameObject> objectToFollow;
  float speed = 2.0f;

  void Start() override;
  void Update() override;

 private:
  float offsetY = 0.0f;
  float offsetZ = 0.0f;
  float offsetX = 0.0f;
};

}  // namespace tw
