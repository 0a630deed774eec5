#pragma once

#include <mutex>
#include <string>
#include <typeinfo>

#include "engine/core/Log.hpp"
#include "engine/core/World.hpp"

namespace tw {

// The full name of a type (namespace and class) as the log prints it.
[[nodiscard]] std::string singletonTypeName(const std::type_info& type);

// Gives the component class T one scene-wide instance, found or made on first use. The first
// object of T to wake registers itself and survives scene loads; a later one destroys itself.
template <class T>
class Singleton : public Component {
 public:
  // Registered means the slot holds a reference, even to an object destroyed since.
  static inline Ref<T> _instance;
  std::string InstanceID;

  static Ref<T> Instance() {
    // Re-entrant: adding the component below wakes it, and its wake-up reads Instance again.
    std::lock_guard<std::recursive_mutex> hold(lock());
    if (!_instance.assigned()) {
      World& world = World::current();
      const std::vector<T*> found = world.FindObjectsOfType<T>();
      _instance = found.empty() ? nullptr : found.front();
      const std::string type = singletonTypeName(typeid(T));
      if (found.size() > 1) {
        Debug::LogError("[Singleton] Something went really wrong " + type +
                        " - there should never be more than 1 singleton! Reopenning the scene might fix it.");
      } else if (!found.empty()) {
        Debug::LogWarning("[Singleton] " + type + " - Using instance already created: " + found.front()->objectName());
      } else {
        GameObject* go = world.CreateGameObject();
        T* made = go->AddComponent<T>();
        _instance = made;
        go->setName("(Singleton) " + type);
        Debug::LogWarning("[Singleton] An instance of " + type + " is needed in the scene, so '" + go->name() +
                          "' was created.");
      }
    }
    return _instance;
  }

  static bool HasInstance() { return _instance.assigned(); }

  static void resetStatics() { _instance = Ref<T>(); }

  // The before-first-frame step does nothing of its own.
  void Start() override {}

  void Awake() override {
    if (HasInstance()) {
      world().Destroy(gameObject());
      return;
    }
    (void)Instance();
    world().DontDestroyOnLoad(gameObject());
    InstanceID = std::to_string(gameObject()->instanceId());
  }

  // Whichever object of T quits or goes, the registration is cleared.
  void OnApplicationQuit() override {
    if (HasInstance()) _instance = Ref<T>();
  }
  void OnDestroy() override {
    if (HasInstance()) _instance = Ref<T>();
  }

 private:
  static std::recursive_mutex& lock() {
    static std::recursive_mutex m;  // made on the class's first use
    return m;
  }
};

}  // namespace tw
