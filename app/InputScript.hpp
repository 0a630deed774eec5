#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/World.hpp"
#include "engine/input/Input.hpp"
#include "engine/math/Vector2.hpp"

namespace tw {

// Timed input for a run: a JSON list of events at game times (seconds since start).
//   {"t": 1.0, "type": "down" | "move" | "up", "x": 540, "y": 900}   primary pointer, pixels, y up
//   {"t": 2.0, "type": "touches", "touches": [[x, y], [x, y]]}      fingers now down ([] lifts all)
//   {"t": 3.0, "type": "click", "object": "RetryButton"}            a click on a UI button by object name
//   {"t": 4.0, "type": "focus", "value": false}                      focus lost (false) or gained (true)
//   {"t": 4.5, "type": "pause", "value": true}                       paused (true) or resumed (false)
//   {"t": 5.0, "type": "screenshot", "file": "shot.png"}             the frame at that time as PNG
//   {"t": 5.0, "type": "dump", "file": "state.json"}                 the state dump after that frame
//   {"t": 5.5, "type": "keydown" | "keyup", "key": "Up"}            a key (Left, Right, Up, Down, A, D, W,
//                                                                    S, 0 to 4, Space, Escape)
//   {"t": 6.0, "type": "quit"}
struct ScriptEvent {
  enum class Kind { Down, Move, Up, Touches, Click, Focus, Pause, Screenshot, Dump, KeyDown, KeyUp, Quit };
  double time = 0.0;
  Kind kind = Kind::Quit;
  Vector2 position;
  std::vector<Vector2> touches;
  std::string object;
  bool value = false;
  std::filesystem::path file;
  Key key = Key::Space;
};

// The screen a script's positions are meant for, in pixels.
struct ScriptScreen {
  int width = 0;
  int height = 0;
};

class InputScript {
 public:
  // Positions may lie this many screen sizes off the screen on every side, and no further.
  static constexpr int kScreensAround = 100;

  // Throws std::runtime_error with a one-line message naming the event that is wrong (a
  // position too far off `screen` among them).
  static InputScript load(const std::filesystem::path& file, ScriptScreen screen);
  // The same from the file's text; `file` names it in the messages.
  static InputScript parse(const std::string& text, const std::filesystem::path& file, ScriptScreen screen);
  static InputScript fromEvents(std::vector<ScriptEvent> events);

  // Applies every event due at `elapsed` seconds; true once a quit event was applied.
  bool apply(World& world, double elapsed);
  // Screenshots due at `elapsed` (taken after the frame is drawn).
  std::vector<std::filesystem::path> takeScreenshots(double elapsed);
  // State dumps due at `elapsed` (written after the frame has run).
  std::vector<std::filesystem::path> takeDumps();
  [[nodiscard]] bool empty() const { return events_.empty(); }
  // The events whose time never came.
  [[nodiscard]] std::vector<ScriptEvent> remaining() const {
    return {events_.begin() + static_cast<std::ptrdiff_t>(next_), events_.end()};
  }

 private:
  std::vector<ScriptEvent> events_;  // by time, stable
  std::size_t next_ = 0;
  std::vector<std::filesystem::path> shots_;
  std::vector<std::filesystem::path> dumps_;
};

// The button click a person would make: a click on the active object of that name with a button.
bool clickButtonNamed(World& world, const std::string& name);

}  // namespace tw
