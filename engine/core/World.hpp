#pragma once

#include <array>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Clock.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/ComponentCast.hpp"
#include "engine/core/Coroutine.hpp"
#include "engine/core/CoroutineScheduler.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/InvokeScheduler.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/TypeIds.hpp"

namespace tw {

// The part a module plays in the frame. The frame names, hook by hook, the order in which the
// roles are called (World::step), so that it does not depend on the order modules were added in.
enum class ModuleRole {
  Input,            // samples the devices
  Physics,          // the physics step and its callbacks
  ColliderPointer,  // the pointer over colliders (OnMouseDown, drag, up)
  UiPointer,        // the pointer over UI widgets
  Drawing,          // draws the frame
  Other,            // services and game modules: called after the engine's in every hook
};

// An engine part that takes part in the frame (physics, input, pointer events, drawing).
// The world calls these hooks at their places in the frame order.
class WorldModule {
 public:
  virtual ~WorldModule() = default;
  [[nodiscard]] virtual ModuleRole role() const { return ModuleRole::Other; }
  virtual void frameStarted() {}  // before anything of the frame runs: a cached store checks its file
  virtual void sampleInput() {}
  virtual void afterFixedUpdate(float /*dt*/) {}  // the physics step and its callbacks
  virtual void pointerEvents() {}
  virtual void draw() {}
  // A component became enabled-and-active (true) or stopped being so (false).
  virtual void componentActiveChanged(Component& /*c*/, bool /*active*/) {}
  virtual void componentDestroyed(Component& /*c*/) {}
};

struct ApplicationSettings {
  int targetFrameRate = -1;
  std::string version = TW_VERSION;
  std::filesystem::path persistentDataPath;
  bool quitRequested = false;
  bool isFocused = true;
  bool isPaused = false;
  // Platform seam: links. A platform that can show a web page sets this (the browser opens a new
  // tab); without it Application::OpenURL only writes the link to the log.
  std::function<void(const std::string&)> openUrl;
};

struct ScreenSettings {
  int width = 1080;
  int height = 1920;
  int sleepTimeout = -2;  // SystemSetting; NeverSleep is -1
  static constexpr int NeverSleep = -1;
  static constexpr int SystemSetting = -2;
};

// Owns the scene, the clock, the engine modules and the queues, and runs the frame.
class World {
 public:
  World();
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // The world that the engine statics (Time, Random, Screen, PlayerPrefs, ...) reach: the most
  // recently made one that still exists, unless another is made current.
  static World& current();
  static bool hasCurrent();
  void makeCurrent();

  // --- objects ---
  GameObject* CreateGameObject(std::string name = "New Game Object");
  // A template object: copied by Instantiate, never run.
  GameObject* CreateTemplate(std::string name);
  // Creates with a transform of a derived type (e.g. a rectangle transform).
  GameObject* CreateGameObject(std::string name, std::unique_ptr<Transform> transform, bool isTemplate = false);

  // Destroy at the end of the frame, or after `delay` seconds of scaled time.
  void Destroy(Object* obj, float delay = 0.0f);
  void DestroyImmediate(Object* obj);
  void DontDestroyOnLoad(GameObject* go);

  [[nodiscard]] std::vector<GameObject*> rootObjects() const;
  [[nodiscard]] GameObject* Find(std::string_view name) const;        // active objects only
  [[nodiscard]] GameObject* FindWithTag(std::string_view tag) const;  // active objects only
  [[nodiscard]] std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) const;
  template <class T>
  [[nodiscard]] T* FindObjectOfType(bool includeInactive = false) const {
    for (Component* c : behaviours_)
      if (T* t = ComponentCast<T>::of(c);
          t && !c->destroyed() && (includeInactive || c->gameObject()->activeInHierarchy()))
        return t;
    return nullptr;
  }
  template <class T>
  [[nodiscard]] std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
    std::vector<T*> out;
    for (Component* c : behaviours_)
      if (T* t = ComponentCast<T>::of(c);
          t && !c->destroyed() && (includeInactive || c->gameObject()->activeInHierarchy()))
        out.push_back(t);
    return out;
  }
  // Destroys every object not marked to survive scene loads, at once.
  void unloadScene();

  // --- frame ---
  // One frame with this much unscaled time since the last.
  void step(float realDeltaSeconds);
  void sendApplicationFocus(bool focused);
  void sendApplicationPause(bool paused);
  void sendApplicationQuit();
  // The main-thread queue of the platform stand-ins: `task` runs with the frame's delayed work
  // (after the delayed calls) once `delaySeconds` of unscaled time have passed, in the order
  // posted. A task posted while the queue runs waits for the next frame. Main thread only.
  void post(std::function<void()> task, double delaySeconds = 0.0);
  [[nodiscard]] std::size_t pendingPostCount() const { return posted_.size(); }

  [[nodiscard]] TimeState& time() noexcept { return time_; }
  [[nodiscard]] const TimeState& time() const noexcept { return time_; }
  [[nodiscard]] RandomSource& random() noexcept { return random_; }
  [[nodiscard]] Clock& clock() noexcept { return clock_; }
  void setClock(Clock c) { clock_ = c; }
  [[nodiscard]] LocalDateTime now() const { return clock_.now(time_.realtimeSinceStartup); }
  [[nodiscard]] ApplicationSettings& application() noexcept { return app_; }
  [[nodiscard]] ScreenSettings& screen() noexcept { return screen_; }

  // --- engine modules ---
  // A module may be added during a frame (a store first used from a callback): the frame's
  // module loops go by index.
  // A module's role is read once, when it is added.
  template <class M, class... Args>
  M& addModule(Args&&... args) {
    auto m = std::make_unique<M>(std::forward<Args>(args)...);
    M& ref = *m;
    modules_.push_back(std::move(m));
    listModule(ref, hooksOf<M>());
    const std::uint32_t id = TypeIds::of<M>();
    if (moduleById_.size() <= id) moduleById_.resize(id + 1, nullptr);
    moduleById_[id] = &ref;
    return ref;
  }
  template <class M>
  [[nodiscard]] M* module() const {
    const std::uint32_t id = TypeIds::of<M>();
    return id < moduleById_.size() ? static_cast<M*>(moduleById_[id]) : nullptr;
  }

  // --- for the core's own classes ---
  // Runs one callback; an exception is logged as an error and the frame goes on.
  template <class F>
  void guarded(F&& f) noexcept {
    try {
      f();
    } catch (const std::exception& e) {
      reportException(e.what());
    } catch (...) {
      reportException("unknown exception");
    }
  }
  void componentAdded(Component& c);
  void activeChanged(GameObject& go);          // after activeSelf or the parent changed
  void componentEnabledChanged(Component& c);  // after the enabled flag changed
  void scheduleInvoke(Component& c, std::string method, float delay, float rate);
  void cancelInvoke(Component& c, std::string_view method);
  [[nodiscard]] bool isInvoking(const Component& c, std::string_view method) const;
  CoroutineId startCoroutine(Component& c, Coroutine routine);
  void stopCoroutine(CoroutineId id);
  void stopCoroutines(const Component& c);
  [[nodiscard]] std::size_t pendingRoutineCount() const { return coroutines_.pendingCount(); }
  [[nodiscard]] std::size_t objectCount() const { return objects_.size(); }

 private:
  struct DelayedDestroy;
  struct Posted {
    std::function<void()> task;
    double due = 0.0;
    std::uint64_t seq = 0;
  };
  void runPosted();

  void reportException(const char* what);
  void advanceClocks(float realDeltaSeconds);
  void startPass();
  // Into the list of the start pass, at its place in the order components were added: once
  // active and enabled, for as long as it has not started.
  void queueStart(Component& c);
  static bool addedBefore(const Component* a, const Component* b) noexcept;
  void runFixedSteps();
  // A frame callback's list, entry by entry in two arrays: the component, and whether the walk
  // runs it, which mirrors what the walk would otherwise read from the component and its object
  // (enabled, active in the hierarchy, started, not destroyed), so that the walk touches a
  // component only to call it. Apart, an entry is 9 bytes to read rather than a padded 16.
  struct FrameList {
    std::vector<Component*> components;
    std::vector<std::uint8_t> run;
    [[nodiscard]] std::size_t size() const noexcept { return components.size(); }
  };
  void runFrameCallback(int which, void (Component::*callback)());
  // Recomputes `run` in every list the component is in; after any of those flags changed.
  void syncFrameEntries(Component& c);
  void compactFrameLists();
  enum ModuleHook : std::uint8_t {
    kFrameStartedHook,
    kSampleInputHook,
    kAfterFixedUpdateHook,
    kPointerEventsHook,
    kDrawHook,
    kComponentActiveChangedHook,
    kComponentDestroyedHook,
    kModuleHookCount
  };
  static constexpr int kModuleRoleCount = static_cast<int>(ModuleRole::Other) + 1;
  // The hooks M overrides. Unsure (a private or overloaded hook) counts as overriding.
  template <class M>
  static constexpr std::uint8_t hooksOf() {
    std::uint8_t mask = 0;
    const auto mark = [&mask](bool inherited, unsigned bit) {
      if (!inherited) mask |= static_cast<std::uint8_t>(bit);
    };
    if constexpr (requires { &M::frameStarted; })
      mark(std::is_same_v<decltype(&M::frameStarted), void (WorldModule::*)()>, 1u << kFrameStartedHook);
    else
      mask |= 1u << kFrameStartedHook;
    if constexpr (requires { &M::sampleInput; })
      mark(std::is_same_v<decltype(&M::sampleInput), void (WorldModule::*)()>, 1u << kSampleInputHook);
    else
      mask |= 1u << kSampleInputHook;
    if constexpr (requires { &M::afterFixedUpdate; })
      mark(std::is_same_v<decltype(&M::afterFixedUpdate), void (WorldModule::*)(float)>, 1u << kAfterFixedUpdateHook);
    else
      mask |= 1u << kAfterFixedUpdateHook;
    if constexpr (requires { &M::pointerEvents; })
      mark(std::is_same_v<decltype(&M::pointerEvents), void (WorldModule::*)()>, 1u << kPointerEventsHook);
    else
      mask |= 1u << kPointerEventsHook;
    if constexpr (requires { &M::draw; })
      mark(std::is_same_v<decltype(&M::draw), void (WorldModule::*)()>, 1u << kDrawHook);
    else
      mask |= 1u << kDrawHook;
    if constexpr (requires { &M::componentActiveChanged; })
      mark(std::is_same_v<decltype(&M::componentActiveChanged), void (WorldModule::*)(Component&, bool)>,
           1u << kComponentActiveChangedHook);
    else
      mask |= 1u << kComponentActiveChangedHook;
    if constexpr (requires { &M::componentDestroyed; })
      mark(std::is_same_v<decltype(&M::componentDestroyed), void (WorldModule::*)(Component&)>,
           1u << kComponentDestroyedHook);
    else
      mask |= 1u << kComponentDestroyedHook;
    return mask;
  }
  // Puts a module just added on the lists of the hooks in `hooks` (bits by ModuleHook).
  void listModule(WorldModule& m, std::uint8_t hooks);
  // Calls `hook` on the modules of each role in turn, in the order given, then on the rest.
  template <class... Args>
  void callModules(std::initializer_list<ModuleRole> order, ModuleHook which, void (WorldModule::*hook)(Args...),
                   Args... args);
  // Calls `hook` on every module that has it, in the order added.
  template <class... Args>
  void callEveryModule(ModuleHook which, void (WorldModule::*hook)(Args...), Args... args);
  void runDelayedWork();
  void runDelayedDestroys();
  void destroyPending();
  void destroyNow(GameObject& go);
  void destroyNow(Component& c);
  void collectSubtree(GameObject& go, std::vector<GameObject*>& out);
  void notifyDestroyRequested(GameObject& go);
  void refreshActive(GameObject& go, bool parentActive);
  void setEnableNotified(Component& c, bool on);
  // The component stops taking part: OnDisable, and its routines end.
  void deactivate(Component& c);
  // The two halves of a component's teardown. Every component going in one destruction is
  // deactivated before any is told OnDestroy, so none is destroyed under a sibling still running.
  void beginTeardown(Component& c);
  void finishTeardown(Component& c);
  void releaseGraveyard();
  // Calls `call` on every live behaviour of an active object (application events).
  void broadcast(const std::function<void(Component&)>& call);

  // Scaled and fixed clocks in double so that long runs of 1/60 s frames do not drift.
  struct Clocks {
    double time = 0.0;
    double fixedTime = 0.0;
    double unscaled = 0.0;
  };
  Clocks clocks_;
  TimeState time_;
  RandomSource random_;
  Clock clock_;
  ApplicationSettings app_;
  ScreenSettings screen_;

  std::vector<std::unique_ptr<GameObject>> objects_;
  std::vector<Component*> behaviours_;  // every non-transform component of a live object, in creation order
  // Components waiting for their Start, in the order they were added, each active and enabled
  // when it was queued; one that is not when its turn comes leaves until it is again.
  std::vector<Component*> pendingStart_;
  std::vector<Component*> startNext_;  // queued during a pass behind its place: for the next pass
  std::size_t startCursor_ = 0;        // the entry a start pass is at
  bool inStartPass_ = false;
  FrameList frameLists_[Component::kFrameCallbackCount];  // FixedUpdate, Update, LateUpdate
  std::vector<Object*> pendingDestroy_;
  std::vector<std::unique_ptr<GameObject>> graveyard_;
  std::vector<std::unique_ptr<Component>> componentGraveyard_;
  InvokeScheduler invokes_{*this};
  CoroutineScheduler coroutines_{time_, clocks_.time};
  std::vector<std::unique_ptr<DelayedDestroy>> delayedDestroys_;
  std::vector<Posted> posted_;
  std::uint64_t postSequence_ = 0;
  bool behavioursDirty_ = false;
  bool inFrame_ = false;  // a frame or a broadcast walks the behaviours: memory is freed at its end

  std::vector<std::unique_ptr<WorldModule>> modules_;
  // For each hook, the modules whose class overrides it, in the order added: all of them (with
  // their roles) and those of each role, so that the frame calls a hook only where it does
  // something. A module added while a hook runs joins the lists at once, as the loops go by index.
  struct HookModules {
    std::vector<WorldModule*> all;
    std::vector<ModuleRole> roles;
    std::array<std::vector<WorldModule*>, kModuleRoleCount> byRole;
  };
  HookModules hookModules_[kModuleHookCount];
  std::vector<WorldModule*> moduleById_;  // by TypeIds of the module's class

  friend class GameObject;
};

}  // namespace tw
