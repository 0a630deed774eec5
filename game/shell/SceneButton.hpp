#pragma once

#include <string>

#include "engine/core/Component.hpp"

namespace tw {

// What a button calls to go to another screen: "LoadScene" loads the scene `sceneName` (a name
// under assets/scenes) at the start of the next frame, keeping the objects that survive loads.
class SceneButton : public Component {
 public:
  std::string sceneName;

  SceneButton();
  void LoadScene();
};

}  // namespace tw
