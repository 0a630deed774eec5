#pragma once

#include <mutex>
#include <string>
#include <typeinfo>

#include "engine/core/Log.hpp"
#include "engine/core/World.hpp"
#include "game/kits/Singleton.hpp"

namespace tw {

// The lighter singleton: finds or makes the instance when asked, and nothing else (no wake-up
// rule, no survival across scene loads).
template <class T>
class SingletonBehavior : public Component {
 public:
  // Registered means the slot holds a live object: a destroyed one counts as empty.
  static inline Ref<T> _instance;

  static Ref<T> Instance() {
    std::lock_guard<std::recursive_mutex> hold(lock());
    if (!_instance) {
      World& world = World::current();
      const std::vector<T*> found = world.FindObjectsOfType<T>();
      _instance = found.empty() ? nullptr : found.front();
      if (found.size() > 1) {
        Debug::LogError(
            "[Singleton] Something went really wrong  - there should never be more than 1 singleton! Reopening the "
            "scene might fix it.");
      } else if (!_instance) {
        GameObject* go = world.CreateGameObject();
        _instance = go->AddComponent<T>();
        go->setName("(singleton) " + singletonTypeName(typeid(T)));
      } else {
        Debug::Log("[Singleton] Using instance already created: " + _instance->objectName());
      }
    }
    return _instance;
  }

  static void resetStatics() { _instance = Ref<T>(); }

 private:
  static std::recursive_mutex& lock() {
    static std::recursive_mutex m;
    return m;
  }
};

}  // namespace tw
