#pragma once

#include "app/MouseFinger.hpp"
#include "app/TouchFeed.hpp"
#include "app/browser/BrowserScreen.hpp"
#include "engine/core/World.hpp"

namespace tw {

// The page's events into the world, as the desktop window's are: the canvas's touches (every
// finger, through a TouchFeed), a desktop browser's mouse as the window's (MouseFinger: the left
// button is the finger, Ctrl or Shift at the press mirrors a second one; the wheel zooms), the
// keys, focus (the window's focus), and pause while the page is hidden.
class BrowserInput {
 public:
  BrowserInput(World& world, const BrowserScreen& screen);
  ~BrowserInput();
  BrowserInput(const BrowserInput&) = delete;
  BrowserInput& operator=(const BrowserInput&) = delete;

  // Before each frame: the fingers of that frame into the world's input.
  void feed();

  // The handlers, one per kind of event (html5.h calls them with this object).
  void touch(int eventType, const void* event);
  void mouse(int eventType, const void* event);
  void wheel(const void* event);
  void key(int eventType, const void* event);
  void focus(bool focused);
  void visibility(bool hidden);

 private:
  World& world_;
  const BrowserScreen& screen_;
  TouchFeed touches_;
  MouseFinger mouse_;
  bool mouseHeld_ = false;
  Vector2 mouseAt_;
  bool hidden_ = false;
};

}  // namespace tw
