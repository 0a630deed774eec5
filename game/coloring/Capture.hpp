#pragma once

#include "engine/core/Component.hpp"
#include "engine/render/Camera.hpp"

namespace tw {

// A screenshot of one camera at a chosen size, written as "screenshots/WxH.png" in the data
// folder on the frame after MakeScreenshot.
class Capture : public Component {
 public:
  Ref<Camera> _cam;
  bool _make_screenshot = false;
  int _width = 1;
  int _height = 1;

  void MakeScreenshot(int width, int height);
  void Update() override;

 private:
  void makeScreenshot();
};

}  // namespace tw
