#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Coroutine.hpp"
#include "engine/core/Object.hpp"

namespace tw {

class GameObject;
class Transform;
class World;

// A behaviour attached to a game object. The world calls the virtual callbacks at the
// moments its frame defines; every callback is optional.
class Component : public Object {
 public:
  ~Component() override;

  // The per-frame callbacks, as bits: the world walks a callback's list only over the components
  // whose class overrides it.
  enum FrameCallback : std::uint8_t { kFixedUpdate = 1, kUpdate = 2, kLateUpdate = 4, kAllFrameCallbacks = 7 };
  static constexpr int kFrameCallbackCount = 3;

  // Components come from the small-block pools instead of the general heap, so that the
  // components made one after another lie next to each other without the heap's headers and
  // other allocations between them: a frame's walk over many then reads memory densely.
  static void* operator new(std::size_t size);
  static void* operator new(std::size_t size, std::align_val_t align);
  static void operator delete(void* p, std::size_t size) noexcept;
  static void operator delete(void* p, std::size_t size, std::align_val_t align) noexcept;

  // The frame callbacks T overrides. Unsure (a private or overloaded Update) counts as overriding.
  template <class T>
  static constexpr std::uint8_t frameCallbacksOf() {
    std::uint8_t mask = 0;
    if constexpr (requires { &T::FixedUpdate; }) {
      if (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>) mask |= kFixedUpdate;
    } else {
      mask |= kFixedUpdate;
    }
    if constexpr (requires { &T::Update; }) {
      if (!std::is_same_v<decltype(&T::Update), void (Component::*)()>) mask |= kUpdate;
    } else {
      mask |= kUpdate;
    }
    if constexpr (requires { &T::LateUpdate; }) {
      if (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>) mask |= kLateUpdate;
    } else {
      mask |= kLateUpdate;
    }
    return mask;
  }
  // Makes a T that knows which frame callbacks it has. A component made otherwise is called for
  // all three, which is right, only slower.
  template <class T, class... Args>
  static std::unique_ptr<T> make(Args&&... args) {
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    c->frameCallbacks_ = frameCallbacksOf<T>();
    return c;
  }
  [[nodiscard]] std::uint8_t frameCallbacks() const noexcept { return frameCallbacks_; }

  [[nodiscard]] GameObject* gameObject() const noexcept { return gameObject_; }
  [[nodiscard]] Transform* transform() const noexcept;
  [[nodiscard]] World& world() const noexcept;
  [[nodiscard]] const std::string& objectName() const;
  [[nodiscard]] const std::string& tag() const;
  [[nodiscard]] bool CompareTag(std::string_view t) const;

  [[nodiscard]] bool enabled() const noexcept { return enabled_; }
  void setEnabled(bool on);
  // Enabled, on an object active in the hierarchy, and not destroyed.
  [[nodiscard]] bool isActiveAndEnabled() const noexcept;

  template <class T>
  [[nodiscard]] T* GetComponent() const;

  // Delayed calls by name, on methods this component registered with invokable().
  void Invoke(std::string_view method, float delay);
  void InvokeRepeating(std::string_view method, float delay, float rate);
  void CancelInvoke(std::string_view method);
  void CancelInvoke();
  [[nodiscard]] bool IsInvoking(std::string_view method) const;
  // Runs a registered method now, as scene-bound controls do; an unknown name logs an error.
  bool SendMessage(std::string_view method);

  CoroutineId StartCoroutine(Coroutine routine);
  void StopCoroutine(CoroutineId id);
  void StopAllCoroutines();

  // Callbacks. Physics and pointer callbacks live on the modules that raise them.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void FixedUpdate() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationFocus(bool /*focused*/) {}
  virtual void OnApplicationPause(bool /*paused*/) {}
  virtual void OnApplicationQuit() {}

  // Lifecycle state, for the world.
  [[nodiscard]] bool awoken() const noexcept { return awoken_; }
  [[nodiscard]] bool started() const noexcept { return started_; }
  [[nodiscard]] bool destroyed() const noexcept { return destroyRequested_ || !alive(); }

 protected:
  Component() = default;
  // Makes `method` callable by Invoke and InvokeRepeating.
  void invokable(std::string name, std::function<void()> fn);

 private:
  friend class GameObject;
  friend class Transform;
  friend class World;
  friend class InvokeScheduler;
  friend class CoroutineScheduler;
  const std::function<void()>* findInvokable(std::string_view name) const;

  GameObject* gameObject_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enableNotified_ = false;  // OnEnable delivered and OnDisable not yet
  bool destroyRequested_ = false;
  bool isTransform_ = false;
  bool startQueued_ = false;  // in the world's list of components waiting for their Start
  std::uint8_t frameCallbacks_ = kAllFrameCallbacks;
  static constexpr std::uint32_t kNoSlot = 0xffffffffu;
  // Where this component sits in the world's list of each frame callback.
  std::uint32_t frameSlot_[kFrameCallbackCount] = {kNoSlot, kNoSlot, kNoSlot};
  std::uint32_t routineCount_ = 0;  // routines started on this component and not yet finished
  std::vector<std::pair<std::string, std::function<void()>>> invokables_;
};

}  // namespace tw
