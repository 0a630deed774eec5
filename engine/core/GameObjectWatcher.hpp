#pragma once

namespace tw {

class GameObject;

// Told about changes to the objects it watches, as they happen (before any component callback
// that the change triggers), so that an owner can keep an index of them without scanning.
// An object has at most one watcher; the watcher must outlive its watch or end it first.
class GameObjectWatcher {
 public:
  virtual ~GameObjectWatcher() = default;
  // activeInHierarchy changed to `active`.
  virtual void watchedActiveChanged(GameObject& go, bool active) = 0;
  // The object's name changed.
  virtual void watchedRenamed(GameObject& go) = 0;
  // The object was asked to be destroyed, or is being destroyed with a parent. Sent at least
  // once; the object must not be handed out again.
  virtual void watchedDestroyed(GameObject& go) = 0;

 protected:
  GameObjectWatcher() = default;
  GameObjectWatcher(const GameObjectWatcher&) = default;
  GameObjectWatcher& operator=(const GameObjectWatcher&) = default;
};

}  // namespace tw
