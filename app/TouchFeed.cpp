#include "app/TouchFeed.hpp"

#include <algorithm>
#include <utility>

namespace tw {

TouchFeed::Finger* TouchFeed::held(std::int64_t source) {
  auto it = std::find_if(fingers_.begin(), fingers_.end(),
                         [source](const Finger& f) { return f.source == source && !f.lifted; });
  return it == fingers_.end() ? nullptr : &*it;
}

int TouchFeed::freeId() const {
  int id = 0;
  while (std::any_of(fingers_.begin(), fingers_.end(), [id](const Finger& f) { return f.id == id; })) ++id;
  return id;
}

void TouchFeed::press(std::int64_t source, Vector2 position) {
  if (Finger* f = held(source)) {
    f->position = position;  // a press we already have (the browser repeats none, but be sure)
  } else {
    fingers_.push_back({source, freeId(), position});
  }
  changed_ = true;
}

void TouchFeed::move(std::int64_t source, Vector2 position) {
  if (Finger* f = held(source)) {
    f->position = position;
    changed_ = true;
  }
}

void TouchFeed::release(std::int64_t source, Vector2 position) {
  if (Finger* f = held(source)) {
    f->position = position;
    f->lifted = true;
    // The world sees the finger where it left the screen before it sees it lifted.
    if (position.x != f->fed.x || position.y != f->fed.y) f->seen = false;
    changed_ = true;
  }
}

void TouchFeed::releaseAll() {
  for (Finger& f : fingers_) f.lifted = true;
  changed_ = changed_ || !fingers_.empty();
}

void TouchFeed::feed(InputModule& input) {
  // A lifted finger goes once the world has seen it down; one it has not seen shows for a frame.
  if (std::erase_if(fingers_, [](const Finger& f) { return f.lifted && f.seen; }) > 0) changed_ = true;
  if (!changed_) return;
  std::vector<std::pair<int, Vector2>> now;
  now.reserve(fingers_.size());
  for (Finger& f : fingers_) {
    now.emplace_back(f.id, f.position);
    f.seen = true;
    f.fed = f.position;
  }
  input.setTouches(now);
  changed_ = std::any_of(fingers_.begin(), fingers_.end(), [](const Finger& f) { return f.lifted; });
}

int TouchFeed::fingersDown() const {
  return static_cast<int>(std::count_if(fingers_.begin(), fingers_.end(), [](const Finger& f) { return !f.lifted; }));
}

}  // namespace tw
