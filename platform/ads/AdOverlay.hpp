#pragma once

#include <functional>
#include <string>

#include "engine/core/Object.hpp"

namespace tw {

class GameObject;
class Text;
class Button;
class World;

// What the simulated network puts on screen: a full-screen ad with its countdown and a close
// button, and the banner strip at the bottom. Its objects survive scene loads and sit above the
// app's own canvases.
class AdOverlay {
 public:
  explicit AdOverlay(World& world) : world_(&world) {}
  ~AdOverlay();
  AdOverlay(const AdOverlay&) = delete;
  AdOverlay& operator=(const AdOverlay&) = delete;

  // A press on the ad itself is a click on the ad; the close button ends it.
  void showFullScreen(const std::string& title, std::function<void()> onClose, std::function<void()> onClick);
  // Seconds left; at 0 the close button appears.
  void setCountdown(double secondsLeft);
  void hideFullScreen();
  void setBannerVisible(bool visible, std::function<void()> onClick = {});
  [[nodiscard]] bool fullScreenVisible() const;
  [[nodiscard]] bool bannerVisible() const;

 private:
  void ensureCanvas();

  World* world_;
  Ref<GameObject> canvas_;
  Ref<GameObject> fullScreen_;
  Ref<Text> countdown_;
  Ref<GameObject> close_;
  Ref<GameObject> banner_;
};

}  // namespace tw
