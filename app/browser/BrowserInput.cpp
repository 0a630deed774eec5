/*
 * Turns the page's DOM events into input for the world. The constructor registers free functions
 * with html5.h, each given the BrowserInput as user data and passing its event to the matching
 * method. Touches are gathered in touches_ and reach the InputModule when feed() is called before
 * a frame, while mouse, wheel and key events go to the world from within their handlers. Positions
 * pass through screen_, which turns canvas CSS pixels into screen pixels, so it must have been
 * measured first.
 */
#include "app/browser/BrowserInput.hpp"

#include <emscripten/html5.h>

#include <optional>
#include <string_view>

#include "engine/input/Input.hpp"

namespace tw {

namespace {

constexpr const char* kCanvas = "#canvas";
const char* const kWindow = EMSCRIPTEN_EVENT_TARGET_WINDOW;

// Matches the physical key's code, not the character typed, so W, A, S and D keep their places on
// other keyboard layouts. The digit row and the numeric pad give the same keys.
std::optional<Key> keyOf(std::string_view code) {
  struct Named {
    std::string_view code;
    Key key;
  };
  static constexpr Named kKeys[] = {
      {"ArrowLeft", Key::Left}, {"ArrowRight", Key::Right}, {"ArrowUp", Key::Up},   {"ArrowDown", Key::Down},
      {"KeyA", Key::A},         {"KeyD", Key::D},           {"KeyW", Key::W},       {"KeyS", Key::S},
      {"Digit0", Key::Num0},    {"Digit1", Key::Num1},      {"Digit2", Key::Num2},  {"Digit3", Key::Num3},
      {"Digit4", Key::Num4},    {"Numpad0", Key::Num0},     {"Numpad1", Key::Num1}, {"Numpad2", Key::Num2},
      {"Numpad3", Key::Num3},   {"Numpad4", Key::Num4},     {"Space", Key::Space},  {"Escape", Key::Escape}};
  for (const Named& k : kKeys)
    if (k.code == code) return k.key;
  return std::nullopt;
}

// The wheel in the desktop window's units: one notch is 1, away from the user positive.
float wheelNotches(const EmscriptenWheelEvent& e) {
  // Browsers count scrolling down as positive, hence the minus. The units differ by mode: deltaY
  // -200 in pixels gives 2 notches, 3 in lines gives -1, and a page counts as one notch.
  switch (e.deltaMode) {
    case DOM_DELTA_PIXEL:
      return static_cast<float>(-e.deltaY / 100.0);
    case DOM_DELTA_LINE:
      return static_cast<float>(-e.deltaY / 3.0);
    default:
      return static_cast<float>(-e.deltaY);
  }
}

EM_BOOL onTouch(int type, const EmscriptenTouchEvent* e, void* self) {
  static_cast<BrowserInput*>(self)->touch(type, e);
  return EM_TRUE;  // no mouse events made from it, no scrolling or zooming of the page
}
EM_BOOL onMouse(int type, const EmscriptenMouseEvent* e, void* self) {
  static_cast<BrowserInput*>(self)->mouse(type, e);
  return EM_FALSE;
}
EM_BOOL onWheel(int, const EmscriptenWheelEvent* e, void* self) {
  static_cast<BrowserInput*>(self)->wheel(e);
  return EM_TRUE;
}
EM_BOOL onKey(int type, const EmscriptenKeyboardEvent* e, void* self) {
  static_cast<BrowserInput*>(self)->key(type, e);
  return EM_FALSE;
}
EM_BOOL onFocus(int type, const EmscriptenFocusEvent*, void* self) {
  static_cast<BrowserInput*>(self)->focus(type == EMSCRIPTEN_EVENT_FOCUS);
  return EM_FALSE;
}
EM_BOOL onVisibility(int, const EmscriptenVisibilityChangeEvent* e, void* self) {
  static_cast<BrowserInput*>(self)->visibility(e->hidden != 0);
  return EM_FALSE;
}

}  // namespace

// html5.h keeps the bare pointer, so the object must stay at its address until the destructor
// runs. Keys are taken from the window so that the canvas needs no keyboard focus.
BrowserInput::BrowserInput(World& world, const BrowserScreen& screen) : world_(world), screen_(screen) {
  emscripten_set_touchstart_callback(kCanvas, this, EM_TRUE, onTouch);
  emscripten_set_touchmove_callback(kCanvas, this, EM_TRUE, onTouch);
  emscripten_set_touchend_callback(kCanvas, this, EM_TRUE, onTouch);
  emscripten_set_touchcancel_callback(kCanvas, this, EM_TRUE, onTouch);
  emscripten_set_mousedown_callback(kCanvas, this, EM_TRUE, onMouse);
  emscripten_set_mousemove_callback(kCanvas, this, EM_TRUE, onMouse);
  // Released anywhere: a drag may leave the canvas.
  emscripten_set_mouseup_callback(kWindow, this, EM_TRUE, onMouse);
  emscripten_set_wheel_callback(kCanvas, this, EM_TRUE, onWheel);
  emscripten_set_keydown_callback(kWindow, this, EM_TRUE, onKey);
  emscripten_set_keyup_callback(kWindow, this, EM_TRUE, onKey);
  emscripten_set_focus_callback(kWindow, this, EM_TRUE, onFocus);
  emscripten_set_blur_callback(kWindow, this, EM_TRUE, onFocus);
  emscripten_set_visibilitychange_callback(this, EM_TRUE, onVisibility);
}

// Takes away every listener set through html5.h in the program, not just those of this object.
BrowserInput::~BrowserInput() { emscripten_html5_remove_all_event_listeners(); }

void BrowserInput::feed() {
  if (InputModule* input = world_.module<InputModule>()) touches_.feed(*input);
}

void BrowserInput::touch(int eventType, const void* event) {
  const auto& e = *static_cast<const EmscriptenTouchEvent*>(event);
  if (eventType == EMSCRIPTEN_EVENT_TOUCHCANCEL) {
    // A cancelled touch gets no touchend, so without this its finger would stay down.
    touches_.releaseAll();
    return;
  }
  for (int i = 0; i < e.numTouches; ++i) {
    const EmscriptenTouchPoint& t = e.touches[i];
    // The list also holds fingers that are merely still down; without this test one finger's
    // touchstart would press the others again.
    if (!t.isChanged) continue;
    const Vector2 at = screen_.fromCss(static_cast<double>(t.targetX), static_cast<double>(t.targetY));
    if (eventType == EMSCRIPTEN_EVENT_TOUCHSTART) touches_.press(t.identifier, at);
    if (eventType == EMSCRIPTEN_EVENT_TOUCHMOVE) touches_.move(t.identifier, at);
    if (eventType == EMSCRIPTEN_EVENT_TOUCHEND) touches_.release(t.identifier, at);
  }
}

void BrowserInput::mouse(int eventType, const void* event) {
  const auto& e = *static_cast<const EmscriptenMouseEvent*>(event);
  if (eventType == EMSCRIPTEN_EVENT_MOUSEMOVE) {
    mouseAt_ = screen_.fromCss(static_cast<double>(e.targetX), static_cast<double>(e.targetY));
    mouse_.move(world_, mouseAt_);
  } else if (e.button == 0 && eventType == EMSCRIPTEN_EVENT_MOUSEDOWN) {
    mouseAt_ = screen_.fromCss(static_cast<double>(e.targetX), static_cast<double>(e.targetY));
    // Remembered because mouseup comes from the window: a button let go after a press outside the
    // canvas must not send a release.
    mouseHeld_ = true;
    mouse_.press(world_, mouseAt_, e.ctrlKey || e.shiftKey);
  } else if (e.button == 0 && eventType == EMSCRIPTEN_EVENT_MOUSEUP && mouseHeld_) {
    // Where it was last seen over the canvas: the window's coordinates are not the canvas's.
    mouseHeld_ = false;
    mouse_.release(world_, mouseAt_);
  }
}

void BrowserInput::wheel(const void* event) {
  if (InputModule* input = world_.module<InputModule>())
    input->wheel(wheelNotches(*static_cast<const EmscriptenWheelEvent*>(event)));
}

void BrowserInput::key(int eventType, const void* event) {
  const auto& e = *static_cast<const EmscriptenKeyboardEvent*>(event);
  InputModule* input = world_.module<InputModule>();
  const auto k = keyOf(e.code);
  // Auto-repeat is dropped, so a held key gives one keyDown until its keyUp.
  if (!input || !k || e.repeat) return;
  if (eventType == EMSCRIPTEN_EVENT_KEYDOWN)
    input->keyDown(*k);
  else
    input->keyUp(*k);
}

void BrowserInput::focus(bool focused) { world_.sendApplicationFocus(focused); }

void BrowserInput::visibility(bool hidden) {
  // Pause goes out on a change only; hidden_ starts false, so a first event for a visible page
  // sends nothing.
  if (hidden == hidden_) return;
  hidden_ = hidden;
  world_.sendApplicationPause(hidden);
}

}  // namespace tw
