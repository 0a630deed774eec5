/*
 * Reads a JSON list of timed events and plays them into a world. load() reads the text, parse()
 * checks it event by event and throws std::runtime_error at the first bad one, and fromEvents()
 * puts the events in order of time. apply() is then called with a growing elapsed time and carries
 * out what has come due, moving next_ forward so that no event is played twice. Screenshots and
 * dumps are only queued there; the caller collects them with takeScreenshots() and takeDumps().
 */
#include "app/InputScript.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>

#include "engine/content/AssetJson.hpp"
#include "engine/core/Log.hpp"
#include "engine/input/Input.hpp"
#include "engine/ui/Button.hpp"

namespace tw {

namespace {
using nlohmann::json;

// Ends the parse by throwing, so the callers need no else after it. The index counts from 0: the
// third event of the list is named "event 2".
[[noreturn]] void bad(const std::filesystem::path& file, std::size_t index, const std::string& what) {
  throw std::runtime_error(file.string() + ": event " + std::to_string(index) + ": " + what);
}

// A key by the name the script gives it.
std::optional<Key> keyNamed(const std::string& n) {
  // The names are compared exactly, case included: "Left" is a key and "left" is not. A key added
  // here belongs in the message of parseEvent() too.
  static const std::pair<const char*, Key> names[] = {
      {"Left", Key::Left}, {"Right", Key::Right}, {"Up", Key::Up},  {"Down", Key::Down},   {"A", Key::A},
      {"D", Key::D},       {"W", Key::W},         {"S", Key::S},    {"0", Key::Num0},      {"1", Key::Num1},
      {"2", Key::Num2},    {"3", Key::Num3},      {"4", Key::Num4}, {"Space", Key::Space}, {"Escape", Key::Escape}};
  for (const auto& [name, key] : names)
    if (n == name) return key;
  return std::nullopt;
}

double number(const json& e, const char* key, const std::filesystem::path& file, std::size_t i) {
  // contains() comes first because operator[] on a const json must not be given a key that is
  // missing.
  if (!e.contains(key) || !e[key].is_number()) bad(file, i, std::string("needs a number \"") + key + "\"");
  // Positions become floats: a number past a float's range would be infinity there.
  const double v = e[key].get<double>();
  // Tested as a double, before a caller casts it: 1e39 is a fine double but lies past a float's
  // largest value, about 3.4e38.
  if (!std::isfinite(v) || std::fabs(v) > std::numeric_limits<float>::max())
    bad(file, i, std::string("needs a finite number \"") + key + "\"");
  return v;
}
// A position in pixels within kScreensAround screen sizes of the screen, either side: far more
// than a finger can reach, far less than what turns a pan into infinity.
bool nearScreen(Vector2 p, ScriptScreen screen) {
  const auto within = [](float v, int side) {
    // For a side of 100 pixels and kScreensAround n, v may run from -100n to 100(n + 1), both ends
    // included.
    const double reach = static_cast<double>(InputScript::kScreensAround) * side;
    return v >= -reach && v <= side + reach;
  };
  return within(p.x, screen.width) && within(p.y, screen.height);
}

// Prints the same limits that nearScreen() tests, so the two must change together. The upper one
// has n + 1 because the screen itself takes up one size.
std::string offScreen(ScriptScreen screen) {
  const int n = InputScript::kScreensAround;
  return fmt::format("more than {} screen sizes off the {}x{} screen (x {} to {}, y {} to {})", n, screen.width,
                     screen.height, -n * screen.width, (n + 1) * screen.width, -n * screen.height,
                     (n + 1) * screen.height);
}

// A pointer event's "x" and "y".
Vector2 pointerAt(const json& e, const std::filesystem::path& file, std::size_t i, ScriptScreen screen) {
  // number() has already refused what a float cannot hold, so both casts stay in range.
  const Vector2 p{static_cast<float>(number(e, "x", file, i)), static_cast<float>(number(e, "y", file, i))};
  if (!nearScreen(p, screen)) bad(file, i, fmt::format("[{}, {}] is {}", p.x, p.y, offScreen(screen)));
  return p;
}

// One finger [x, y]; positions become floats, so a number past a float's range is refused.
Vector2 touchAt(const json& p, const std::filesystem::path& file, std::size_t i, ScriptScreen screen) {
  auto fits = [](const json& v) {
    return v.is_number() && std::fabs(v.get<double>()) <= std::numeric_limits<float>::max();
  };
  // The order matters: p[0] and p[1] may be read only once p is known to be an array of two.
  if (!p.is_array() || p.size() != 2 || !fits(p[0]) || !fits(p[1]))
    bad(file, i, "each touch is [x, y] of finite numbers");
  const Vector2 at{p[0].get<float>(), p[1].get<float>()};
  if (!nearScreen(at, screen)) bad(file, i, fmt::format("touch [{}, {}] is {}", at.x, at.y, offScreen(screen)));
  return at;
}
}  // namespace

InputScript InputScript::fromEvents(std::vector<ScriptEvent> events) {
  InputScript s;
  // A stable sort keeps events of equal time in the order they were written: a down and an up both
  // at 1.0 stay a press followed by a release.
  std::stable_sort(events.begin(), events.end(),
                   [](const ScriptEvent& a, const ScriptEvent& b) { return a.time < b.time; });
  s.events_ = std::move(events);
  return s;
}

namespace {

// One event of the list, checked; a bad one is refused naming the file and its position.
ScriptEvent parseEvent(const json& e, const std::filesystem::path& file, std::size_t i, ScriptScreen screen) {
  if (!e.is_object()) bad(file, i, "expected an object");
  ScriptEvent ev;
  ev.time = number(e, "t", file, i);
  if (!(ev.time >= 0.0)) bad(file, i, "\"t\" must be 0 or more");
  if (!e.contains("type") || !e["type"].is_string()) bad(file, i, "needs a \"type\"");
  const std::string type = e["type"].get<std::string>();
  // These three differ only in kind and share the position check. As one of them is certain here,
  // the last branch below can only be "up".
  if (type == "down" || type == "move" || type == "up") {
    ev.kind = type == "down"   ? ScriptEvent::Kind::Down
              : type == "move" ? ScriptEvent::Kind::Move
                               : ScriptEvent::Kind::Up;
    ev.position = pointerAt(e, file, i, screen);
  } else if (type == "touches") {
    ev.kind = ScriptEvent::Kind::Touches;
    // An empty list is accepted and later reaches setTouches() as no fingers at all.
    if (!e.contains("touches") || !e["touches"].is_array() || e["touches"].size() > 10)
      bad(file, i, "needs \"touches\": a list of up to 10 [x, y] positions");
    for (const json& p : e["touches"]) ev.touches.push_back(touchAt(p, file, i, screen));
  } else if (type == "click") {
    ev.kind = ScriptEvent::Kind::Click;
    if (!e.contains("object") || !e["object"].is_string()) bad(file, i, "needs \"object\": the button's object name");
    ev.object = e["object"].get<std::string>();
  } else if (type == "focus" || type == "pause") {
    ev.kind = type == "focus" ? ScriptEvent::Kind::Focus : ScriptEvent::Kind::Pause;
    if (!e.contains("value") || !e["value"].is_boolean()) bad(file, i, "needs \"value\": true or false");
    ev.value = e["value"].get<bool>();
  } else if (type == "screenshot") {
    ev.kind = ScriptEvent::Kind::Screenshot;
    if (!e.contains("file") || !e["file"].is_string()) bad(file, i, "needs \"file\": a PNG path");
    ev.file = e["file"].get<std::string>();
  } else if (type == "dump") {
    ev.kind = ScriptEvent::Kind::Dump;
    if (!e.contains("file") || !e["file"].is_string()) bad(file, i, "needs \"file\": a JSON path");
    ev.file = e["file"].get<std::string>();
  } else if (type == "keydown" || type == "keyup") {
    ev.kind = type == "keydown" ? ScriptEvent::Kind::KeyDown : ScriptEvent::Kind::KeyUp;
    // A missing key, a value that is not a string and an unknown name all become nullopt, so the
    // one message below serves for the three.
    const auto key = e.contains("key") && e["key"].is_string() ? keyNamed(e["key"].get<std::string>()) : std::nullopt;
    if (!key) bad(file, i, "needs \"key\": Left, Right, Up, Down, A, D, W, S, 0 to 4, Space or Escape");
    ev.key = *key;
  } else if (type == "quit") {
    ev.kind = ScriptEvent::Kind::Quit;
  } else {
    bad(file, i,
        "unknown type '" + type +
            "' (down, move, up, touches, click, focus, pause, screenshot, dump, keydown, keyup, quit)");
  }
  return ev;
}

}  // namespace

// Passes the file name on to parse() only for its error messages; the text is read here.
InputScript InputScript::load(const std::filesystem::path& file, ScriptScreen screen) {
  std::ifstream in(file);
  if (!in) throw std::runtime_error(file.string() + ": cannot be read");
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) throw std::runtime_error(file.string() + ": cannot be read");
  return parse(text, file, screen);
}

InputScript InputScript::parse(const std::string& text, const std::filesystem::path& file, ScriptScreen screen) {
  json doc;
  try {
    // The last two arguments make a syntax error throw and allow comments in the script.
    doc = json::parse(text, nullptr, true, true);
  } catch (const json::exception& e) {
    // A number past a double's range is a parse error, named with the file too.
    throw std::runtime_error(jsonParseErrorText(file, e));
  }
  if (!doc.is_array()) throw std::runtime_error(file.string() + ": expected a JSON list of events");
  std::vector<ScriptEvent> events;
  // Checked before sorting, so the index in an error message is the event's place in the file, not
  // its place in time.
  for (std::size_t i = 0; i < doc.size(); ++i) events.push_back(parseEvent(doc[i], file, i, screen));
  return fromEvents(std::move(events));
}

namespace {

// The active objects of that name with a click handler, depth first from the roots: a thumbnail
// and the page it opens may share a name, and only the thumbnail takes clicks.
GameObject* findClickable(GameObject* go, const std::string& name) {
  // Nothing below an inactive object can be active, so the whole branch is skipped.
  if (!go->activeInHierarchy()) return nullptr;
  // A matching name alone is not enough: without an enabled click handler the search goes on into
  // the children, which may carry the same name.
  if (go->name() == name)
    for (const auto& c : go->components())
      if (dynamic_cast<IPointerClickHandler*>(c.get()) && c->isActiveAndEnabled()) return go;
  for (Transform* child : go->transform()->children())
    if (GameObject* hit = findClickable(child->gameObject(), name)) return hit;
  return nullptr;
}

}  // namespace

// Clicks the first object that findClickable() meets, going through the roots in order. False
// means that there was none, which is also logged, or that its Button is not interactable; true
// means that the handlers were gone through, not that they did anything. The autopilot presses its
// retry button through this too.
bool clickButtonNamed(World& world, const std::string& name) {
  GameObject* go = nullptr;
  for (GameObject* root : world.rootObjects())
    if ((go = findClickable(root, name))) break;
  if (!go) {
    Debug::LogWarning("script: no active button named '" + name + "'");
    return false;
  }
  // An object without a Button passes, since its click may be taken by another kind of handler.
  if (Button* b = go->GetComponent<Button>(); b && !b->interactable) return false;
  // As a tap on it would: every click handler on the object hears it.
  std::vector<Ref<Component>> handlers;
  // Gathered before the first call, because a handler may change the object's components, which
  // would upset a loop still walking over them.
  for (const auto& c : go->components())
    if (dynamic_cast<IPointerClickHandler*>(c.get()) && c->isActiveAndEnabled()) handlers.emplace_back(c.get());
  PointerEventData e;
  e.pointerPress = go;
  // Tested again just before each call: an earlier handler may have switched this one off or
  // removed it.
  for (const Ref<Component>& h : handlers)
    if (auto* handler = dynamic_cast<IPointerClickHandler*>(h.get()); handler && h->isActiveAndEnabled())
      world.guarded([&] { handler->OnPointerClick(e); });
  return true;
}

// Plays every event due at the elapsed time and returns whether a quit was among them. Calls must
// come with times that do not go back, as next_ only moves forward.
bool InputScript::apply(World& world, double elapsed) {
  bool quit = false;
  InputModule* input = world.module<InputModule>();
  // The small margin absorbs rounding in the caller's clock: an event at 0.5 s belongs to frame 30
  // even if 30 times 1/60 came out a hair below 0.5. After a long frame, several events run in one
  // call, in order.
  while (next_ < events_.size() && events_[next_].time <= elapsed + 1e-9) {
    // Moved on before the event is carried out, so one that throws is not tried again at the next
    // call.
    const ScriptEvent& e = events_[next_++];
    switch (e.kind) {
      case ScriptEvent::Kind::Down:
        // In a world without an InputModule, pointer, touch and key events are used up without
        // effect.
        if (input) input->pointerDown(e.position);
        break;
      case ScriptEvent::Kind::Move:
        if (input) input->pointerMove(e.position);
        break;
      case ScriptEvent::Kind::Up:
        if (input) input->pointerUp(e.position);
        break;
      case ScriptEvent::Kind::Touches: {
        std::vector<std::pair<int, Vector2>> fingers;
        // The place in the list serves as the finger's id: [[10, 20], [30, 40]] gives fingers 0
        // and 1. To move one finger over several events, a script must keep it at the same place.
        for (std::size_t i = 0; i < e.touches.size(); ++i) fingers.emplace_back(static_cast<int>(i), e.touches[i]);
        if (input) input->setTouches(fingers);
        break;
      }
      case ScriptEvent::Kind::Click:
        // The result is not used: when the button is not found the script carries on with its next
        // event.
        clickButtonNamed(world, e.object);
        break;
      case ScriptEvent::Kind::Focus:
        world.sendApplicationFocus(e.value);
        break;
      case ScriptEvent::Kind::Pause:
        world.sendApplicationPause(e.value);
        break;
      case ScriptEvent::Kind::Screenshot:
        // Only noted here, for the caller to take once it has a picture to save.
        shots_.push_back(e.file);
        break;
      case ScriptEvent::Kind::Dump:
        dumps_.push_back(e.file);
        break;
      case ScriptEvent::Kind::KeyDown:
        if (input) input->keyDown(e.key);
        break;
      case ScriptEvent::Kind::KeyUp:
        if (input) input->keyUp(e.key);
        break;
      case ScriptEvent::Kind::Quit:
        // Does not leave the loop, so events due at the same time but listed after the quit are
        // still played.
        quit = true;
        break;
    }
  }
  return quit;
}

std::vector<std::filesystem::path> InputScript::takeDumps() {
  std::vector<std::filesystem::path> out;
  // Swapping with an empty list clears the queue in the same step, so each request is handed out
  // once.
  out.swap(dumps_);
  return out;
}

// The time passed in plays no part: everything queued so far is handed over, in the order it was
// asked for.
std::vector<std::filesystem::path> InputScript::takeScreenshots(double) {
  std::vector<std::filesystem::path> out;
  out.swap(shots_);
  return out;
}

}  // namespace tw
