#include "engine/core/World.hpp"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "engine/core/Log.hpp"
#include "engine/prefs/PrefsStore.hpp"

namespace tw {

namespace detail {
struct RoutineRecord {
  std::uint64_t id = 0;
  Coroutine::Handle handle;
  Ref<Component> owner;
  World* world = nullptr;
  WaitKind kind = WaitKind::Frame;
  std::int64_t resumeFrame = 0;
  double resumeTime = 0.0;
  std::uint64_t seq = 0;
  bool running = false;
  bool finished = false;
};

void suspendRoutine(Coroutine::Handle h, WaitKind kind, float seconds) {
  RoutineRecord* r = h.promise().record;
  if (!r) throw std::logic_error("a routine awaited before it was started with StartCoroutine");
  r->world->suspendRoutine(h, kind, seconds);
}
}  // namespace detail

struct World::Invocation {
  Ref<Component> target;
  std::string method;
  double due = 0.0;
  float rate = -1.0f;  // negative: once
  std::uint64_t seq = 0;
  bool cancelled = false;
};

struct World::DelayedDestroy {
  std::shared_ptr<detail::Life> life;
  Object* object = nullptr;
  double due = 0.0;
};

namespace {
World* g_current = nullptr;
// Every live world in the order made, so that ending the current one falls back to the
// newest that still exists, whatever order worlds end in.
std::vector<World*>& liveWorlds() {
  static std::vector<World*> worlds;
  return worlds;
}
}  // namespace

World::World() : prefs_(std::make_unique<MemoryPrefsStore>()) {
  liveWorlds().push_back(this);
  g_current = this;
}

World::~World() {
  // Tear down without callbacks: the process or test is ending.
  for (auto& r : routines_)
    if (r->handle) r->handle.destroy();
  routines_.clear();
  modules_.clear();
  moduleIndex_.clear();
  for (auto& o : objects_) {
    o->markDestroyed();
    for (auto& c : o->components_) c->markDestroyed();
  }
  objects_.clear();
  graveyard_.clear();
  componentGraveyard_.clear();
  auto& live = liveWorlds();
  live.erase(std::remove(live.begin(), live.end(), this), live.end());
  if (g_current == this) g_current = live.empty() ? nullptr : live.back();
}

World& World::current() {
  if (!g_current) throw std::logic_error("no World exists");
  return *g_current;
}
bool World::hasCurrent() { return g_current != nullptr; }
void World::makeCurrent() { g_current = this; }

PrefsStore& World::prefs() { return *prefs_; }
void World::setPrefs(std::unique_ptr<PrefsStore> store) { prefs_ = std::move(store); }

void World::reportException(const char* what) { Debug::LogError(what); }

// ---------------------------------------------------------------- objects

GameObject* World::CreateGameObject(std::string name) {
  return CreateGameObject(std::move(name), std::make_unique<Transform>(), false);
}

GameObject* World::CreateTemplate(std::string name) {
  return CreateGameObject(std::move(name), std::make_unique<Transform>(), true);
}

GameObject* World::CreateGameObject(std::string name, std::unique_ptr<Transform> transform, bool isTemplate) {
  auto go = std::unique_ptr<GameObject>(new GameObject(*this, std::move(name), std::move(transform), isTemplate));
  GameObject* raw = go.get();
  objects_.push_back(std::move(go));
  raw->activeInHierarchy_ = !isTemplate;
  return raw;
}

void World::DontDestroyOnLoad(GameObject* go) {
  if (go) go->transform()->root()->gameObject()->dontDestroyOnLoad_ = true;
}

std::vector<GameObject*> World::rootObjects() const {
  std::vector<GameObject*> out;
  for (const auto& o : objects_)
    if (o->alive() && !o->template_ && !o->transform_->parent()) out.push_back(o.get());
  return out;
}

GameObject* World::Find(std::string_view name) const {
  for (const auto& o : objects_)
    if (o->alive() && o->activeInHierarchy_ && o->name() == name) return o.get();
  return nullptr;
}

GameObject* World::FindWithTag(std::string_view tag) const {
  for (const auto& o : objects_)
    if (o->alive() && o->activeInHierarchy_ && o->tag_ == tag) return o.get();
  return nullptr;
}

std::vector<GameObject*> World::FindGameObjectsWithTag(std::string_view tag) const {
  std::vector<GameObject*> out;
  for (const auto& o : objects_)
    if (o->alive() && o->activeInHierarchy_ && o->tag_ == tag) out.push_back(o.get());
  return out;
}

void World::Destroy(Object* obj, float delay) {
  if (!obj || !obj->alive()) return;
  if (delay > 0.0f) {
    auto d = std::make_unique<DelayedDestroy>();
    d->life = obj->life();
    d->object = obj;
    d->due = clocks_.time + delay;
    delayedDestroys_.push_back(std::move(d));
    return;
  }
  if (auto* go = dynamic_cast<GameObject*>(obj)) {
    if (go->template_) {
      Debug::LogError("Destroying assets is not permitted to avoid data loss: '" + go->name() + "'");
      return;
    }
    go->destroyRequested_ = true;
    notifyDestroyRequested(*go);
  }
  pendingDestroy_.push_back(obj);
}

void World::notifyDestroyRequested(GameObject& go) {
  if (go.watcher_) go.watcher_->watchedDestroyed(go);
  for (Transform* child : go.transform_->children_) notifyDestroyRequested(*child->gameObject());
}

void World::DestroyImmediate(Object* obj) {
  if (!obj || !obj->alive()) return;
  if (auto* go = dynamic_cast<GameObject*>(obj))
    destroyNow(*go);
  else if (auto* c = dynamic_cast<Component*>(obj))
    destroyNow(*c);
}

void World::collectSubtree(GameObject& go, std::vector<GameObject*>& out) {
  out.push_back(&go);
  for (Transform* child : go.transform_->children_) collectSubtree(*child->gameObject(), out);
}

void World::setEnableNotified(Component& c, bool on) {
  if (c.enableNotified_ == on) return;
  c.enableNotified_ = on;
  if (on)
    guarded([&] { c.OnEnable(); });
  else
    guarded([&] { c.OnDisable(); });
  for (auto& m : modules_) m->componentActiveChanged(c, on);
}

void World::destroyNow(GameObject& go) {
  if (!go.alive()) return;
  std::vector<GameObject*> subtree;
  collectSubtree(go, subtree);
  for (GameObject* o : subtree) o->destroyRequested_ = true;
  for (GameObject* o : subtree)
    if (o->watcher_) o->watcher_->watchedDestroyed(*o);
  // Indexing, not iterators: the callbacks may add components or destroy one at once.
  for (GameObject* o : subtree)
    for (std::size_t i = 0; i < o->components_.size(); ++i) {
      Component* c = o->components_[i].get();
      if (c->isTransform_ || !c->alive()) continue;
      c->destroyRequested_ = true;
      setEnableNotified(*c, false);
      stopCoroutines(*c);
    }
  for (GameObject* o : subtree)
    for (std::size_t i = 0; i < o->components_.size(); ++i) {
      Component* c = o->components_[i].get();
      if (c->isTransform_ || !c->alive()) continue;
      if (c->awoken_) guarded([&] { c->OnDestroy(); });
      for (auto& m : modules_) m->componentDestroyed(*c);
    }
  if (Transform* p = go.transform_->parent_) {
    auto& sib = p->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), go.transform_), sib.end());
    go.transform_->parent_ = nullptr;
    p->touch();
  }
  for (GameObject* o : subtree) {
    for (auto& c : o->components_) c->markDestroyed();
    o->activeInHierarchy_ = false;
    o->markDestroyed();
  }
  behavioursDirty_ = true;
}

void World::destroyNow(Component& c) {
  // Already on its way out, alone or with its object: that teardown sends the callbacks.
  if (!c.alive() || c.destroyRequested_) return;
  if (c.isTransform_) {
    Debug::LogError("Can't destroy Transform component of '" + c.gameObject()->name() +
                    "'. If you want to destroy the game object, destroy the game object instead.");
    return;
  }
  c.destroyRequested_ = true;
  setEnableNotified(c, false);
  stopCoroutines(c);
  if (c.awoken_) guarded([&] { c.OnDestroy(); });
  for (auto& m : modules_) m->componentDestroyed(c);
  c.markDestroyed();
  auto& comps = c.gameObject_->components_;
  for (auto it = comps.begin(); it != comps.end(); ++it)
    if (it->get() == &c) {
      componentGraveyard_.push_back(std::move(*it));
      comps.erase(it);
      break;
    }
  behavioursDirty_ = true;
}

void World::destroyPending() {
  // Destroy callbacks may destroy more; keep going until nothing is pending.
  while (!pendingDestroy_.empty()) {
    std::vector<Object*> batch;
    batch.swap(pendingDestroy_);
    for (Object* o : batch) DestroyImmediate(o);
  }
}

void World::releaseGraveyard() {
  if (!behavioursDirty_) return;
  behavioursDirty_ = false;
  std::erase_if(behaviours_, [](Component* c) { return !c->alive(); });
  std::erase_if(pendingStart_, [](Component* c) { return !c->alive(); });
  std::erase_if(invocations_, [](const auto& inv) { return inv->cancelled || !inv->target; });
  std::erase_if(delayedDestroys_, [](const auto& d) { return !d->life->alive; });
  std::vector<std::unique_ptr<GameObject>> keep;
  keep.reserve(objects_.size());
  for (auto& o : objects_) (o->alive() ? keep : graveyard_).push_back(std::move(o));
  objects_.swap(keep);
  graveyard_.clear();
  componentGraveyard_.clear();
}

void World::unloadScene() {
  for (auto& o : objects_)
    if (o->alive() && !o->template_ && !o->transform_->parent_ && !o->dontDestroyOnLoad_)
      pendingDestroy_.push_back(o.get());
  destroyPending();
  // Called from a callback, the frame's loops still walk these objects: free them at its end.
  if (!inFrame_) releaseGraveyard();
}

// ---------------------------------------------------------------- lifecycle

void World::componentAdded(Component& c) {
  GameObject& go = *c.gameObject_;
  if (go.template_) return;
  behaviours_.push_back(&c);
  pendingStart_.push_back(&c);
  if (go.activeInHierarchy_) {
    c.awoken_ = true;
    guarded([&] { c.Awake(); });
    if (c.enabled_ && go.activeInHierarchy_ && c.alive() && !c.destroyRequested_) setEnableNotified(c, true);
  }
}

void World::activeChanged(GameObject& go) {
  const Transform* p = go.transform_->parent_;
  refreshActive(go, p ? p->gameObject()->activeInHierarchy_ : true);
}

void World::refreshActive(GameObject& go, bool parentActive) {
  const bool now = !go.template_ && parentActive && go.activeSelf_ && go.alive();
  if (now == go.activeInHierarchy_) return;
  go.activeInHierarchy_ = now;
  if (go.watcher_) go.watcher_->watchedActiveChanged(go, now);
  // Indexing, not iterators: callbacks may add components.
  for (std::size_t i = 0; i < go.components_.size(); ++i) {
    Component& c = *go.components_[i];
    if (c.isTransform_ || c.destroyRequested_) continue;
    if (now) {
      if (!c.awoken_) {
        c.awoken_ = true;
        guarded([&] { c.Awake(); });
      }
      if (c.enabled_ && go.activeInHierarchy_) setEnableNotified(c, true);
    } else {
      setEnableNotified(c, false);
      stopCoroutines(c);
    }
  }
  const auto kids = go.transform_->children_;
  for (Transform* child : kids) refreshActive(*child->gameObject(), go.activeInHierarchy_);
}

void World::componentEnabledChanged(Component& c) {
  if (c.gameObject_->template_ || c.destroyRequested_) return;
  if (!c.gameObject_->activeInHierarchy_) return;
  setEnableNotified(c, c.enabled_);
}

// ---------------------------------------------------------------- frame

void World::step(float realDeltaSeconds) {
  Clocks& clk = clocks_;
  // 1. The clock.
  inFrame_ = true;
  const float unscaled = std::min(std::max(realDeltaSeconds, 0.0f), TimeState::kMaximumDeltaTime);
  const float dt = unscaled * time_.timeScale;
  time_.realtimeSinceStartup += std::max(realDeltaSeconds, 0.0f);
  clk.unscaled += unscaled;
  clk.time += dt;
  ++time_.frameCount;
  time_.unscaledDeltaTime = unscaled;
  time_.unscaledTime = static_cast<float>(clk.unscaled);
  time_.deltaTime = dt;
  time_.time = static_cast<float>(clk.time);
  time_.frameTime = time_.time;

  // 2. Start pass.
  startPass();
  // 3. Input.
  for (auto& m : modules_) m->sampleInput();
  // 4. Fixed steps.
  runFixedSteps();
  // 5. Pointer events.
  for (auto& m : modules_) m->pointerEvents();
  // 6. Start pass for components created since, then Update.
  startPass();
  forEachBehaviour(&Component::Update, true);
  // 7. Delayed work.
  runDelayedWork();
  // 8. LateUpdate.
  forEachBehaviour(&Component::LateUpdate, true);
  // 9. Destruction, then drawing.
  destroyPending();
  std::erase_if(routines_, [](const auto& r) { return r->finished && !r->running; });
  inFrame_ = false;
  releaseGraveyard();
  for (auto& m : modules_) m->draw();
}

void World::startPass() {
  std::vector<Component*> keep;
  for (std::size_t i = 0; i < pendingStart_.size(); ++i) {
    Component* c = pendingStart_[i];
    if (!c->alive() || c->started_) continue;
    if (c->destroyRequested_) continue;
    if (!c->isActiveAndEnabled()) {
      keep.push_back(c);
      continue;
    }
    c->started_ = true;
    guarded([&] { c->Start(); });
  }
  pendingStart_.swap(keep);
}

void World::forEachBehaviour(void (Component::*callback)(), bool needsStart) {
  const std::size_t n = behaviours_.size();
  for (std::size_t i = 0; i < n; ++i) {
    Component* c = behaviours_[i];
    if (!c->enabled_ || c->destroyRequested_ || !c->gameObject_->activeInHierarchy_ || !c->life()->alive) continue;
    if (needsStart && !c->started_) continue;
    guarded([&] { (c->*callback)(); });
  }
}

void World::runFixedSteps() {
  Clocks& clk = clocks_;
  constexpr double fixed = TimeState::kFixedDeltaTime;
  const float frameDelta = time_.deltaTime;
  while (clk.fixedTime + fixed <= clk.time + 1e-9) {
    clk.fixedTime += fixed;
    time_.fixedTime = static_cast<float>(clk.fixedTime);
    time_.time = time_.fixedTime;
    time_.deltaTime = TimeState::kFixedDeltaTime;
    time_.inFixedStep = true;
    forEachBehaviour(&Component::FixedUpdate, true);
    for (auto& m : modules_) m->afterFixedUpdate(TimeState::kFixedDeltaTime);
    time_.inFixedStep = false;
  }
  time_.time = time_.frameTime;
  time_.deltaTime = frameDelta;
}

void World::runDelayedWork() {
  runInvocations();
  runRoutines();
  runDelayedDestroys();
}

// ---------------------------------------------------------------- delayed calls

void World::scheduleInvoke(Component& c, std::string method, float delay, float rate) {
  if (!c.findInvokable(method)) {
    Debug::LogError("Trying to Invoke method: " + typeNameOf(typeid(c)) + "." + method + " couldn't be called.");
    return;
  }
  if (rate == 0.0f || (rate > 0.0f && !std::isfinite(rate))) {
    Debug::LogError("InvokeRepeating: the repeat rate of " + method + " must be positive.");
    return;
  }
  auto inv = std::make_unique<Invocation>();
  inv->target = &c;
  inv->method = std::move(method);
  inv->due = clocks_.time + std::max(delay, 0.0f);
  inv->rate = rate;
  inv->seq = ++sequence_;
  invocations_.push_back(std::move(inv));
}

void World::cancelInvoke(Component& c, std::string_view method) {
  for (auto& inv : invocations_)
    if (inv->target.raw() == &c && (method.empty() || inv->method == method)) inv->cancelled = true;
  behavioursDirty_ = true;
}

bool World::isInvoking(const Component& c, std::string_view method) const {
  for (const auto& inv : invocations_)
    if (!inv->cancelled && inv->target.raw() == &c && (method.empty() || inv->method == method)) return true;
  return false;
}

void World::runInvocations() {
  const double now = clocks_.time;
  std::vector<Invocation*> due;
  for (auto& inv : invocations_)
    if (!inv->cancelled && inv->due <= now + 1e-9) due.push_back(inv.get());
  if (due.empty()) return;
  std::stable_sort(due.begin(), due.end(), [](const Invocation* a, const Invocation* b) {
    return a->due != b->due ? a->due < b->due : a->seq < b->seq;
  });
  for (Invocation* inv : due) {
    if (inv->cancelled) continue;  // cancelled by an earlier call in this pass
    Component* target = inv->target.get();
    if (!target) {
      inv->cancelled = true;
      continue;
    }
    if (inv->rate > 0.0f)
      inv->due += inv->rate;
    else
      inv->cancelled = true;
    const std::function<void()>* fn = target->findInvokable(inv->method);
    if (fn) {
      const std::function<void()> call = *fn;  // the callee may re-register or be destroyed
      guarded([&] { call(); });
    }
  }
  std::erase_if(invocations_, [](const auto& i) { return i->cancelled; });
}

void World::runDelayedDestroys() {
  const double now = clocks_.time;
  for (auto& d : delayedDestroys_) {
    if (!d->object || d->due > now + 1e-9) continue;
    if (d->life->alive) Destroy(d->object, 0.0f);
    d->object = nullptr;
  }
  std::erase_if(delayedDestroys_, [](const auto& d) { return d->object == nullptr; });
}

// ---------------------------------------------------------------- routines

CoroutineId World::startCoroutine(Component& c, Coroutine routine) {
  Coroutine::Handle h = routine.release();
  if (!h) return {};
  if (!c.gameObject_->activeInHierarchy_ || c.destroyRequested_) {
    Debug::LogError("Coroutine couldn't be started because the the game object '" + c.gameObject_->name() +
                    "' is inactive!");
    h.destroy();
    return {};
  }
  auto rec = std::make_unique<detail::RoutineRecord>();
  rec->id = nextRoutineId_++;
  rec->handle = h;
  rec->owner = &c;
  rec->world = this;
  h.promise().record = rec.get();
  detail::RoutineRecord* r = rec.get();
  routines_.push_back(std::move(rec));
  const CoroutineId id{r->id};
  r->running = true;
  h.resume();
  r->running = false;
  if (h.done() || r->finished) sweepRoutines();  // `r` may be gone after this
  return id;
}

void World::suspendRoutine(Coroutine::Handle h, detail::WaitKind kind, float seconds) {
  detail::RoutineRecord* r = h.promise().record;
  r->kind = kind;
  r->resumeFrame = time_.frameCount + 1;
  r->resumeTime = clocks_.time + std::max(seconds, 0.0f);
  r->seq = ++sequence_;
}

// Ends finished routines (logging what one threw) and drops their records outside the routine pass.
void World::sweepRoutines() {
  for (auto& r : routines_) {
    if (r->running || !r->handle) continue;
    if (r->handle.done() || r->finished) {
      if (auto err = r->handle.promise().error) {
        try {
          std::rethrow_exception(err);
        } catch (const std::exception& e) {
          reportException(e.what());
        } catch (...) {
          reportException("unknown exception in a routine");
        }
      }
      r->handle.destroy();
      r->handle = {};
      r->finished = true;
    }
  }
  if (!inRoutinePass_) std::erase_if(routines_, [](const auto& r) { return r->finished && !r->running; });
}

// A running routine (one that stops itself) is freed once it suspends; the others at once.
void World::cancelRoutine(detail::RoutineRecord& r) {
  if (r.finished) return;
  r.finished = true;
  if (!r.running && r.handle) {
    r.handle.destroy();
    r.handle = {};
  }
}

void World::stopCoroutine(CoroutineId id) {
  for (auto& r : routines_)
    if (r->id == id.value) cancelRoutine(*r);
}

void World::stopCoroutines(const Component& c) {
  for (auto& r : routines_)
    if (r->owner.raw() == &c) cancelRoutine(*r);
}

void World::runRoutines() {
  const double now = clocks_.time;
  std::vector<detail::RoutineRecord*> due;
  for (auto& r : routines_) {
    if (r->finished || r->running || !r->handle) continue;
    const bool ready = r->kind == detail::WaitKind::Frame
                           ? time_.frameCount >= r->resumeFrame
                           : (r->resumeTime <= now + 1e-9 && time_.frameCount >= r->resumeFrame);
    if (ready) due.push_back(r.get());
  }
  if (due.empty()) return;
  std::stable_sort(due.begin(), due.end(), [](auto* a, auto* b) { return a->seq < b->seq; });
  // Records are owned by routines_ and only erased in sweepRoutines below, so the pointers hold
  // (a routine started and finished inside a step leaves its record until then).
  inRoutinePass_ = true;
  for (detail::RoutineRecord* r : due) {
    if (r->finished || !r->handle) continue;
    r->running = true;
    r->handle.resume();
    r->running = false;
    if (r->handle.done()) r->finished = true;
  }
  inRoutinePass_ = false;
  sweepRoutines();
}

// ---------------------------------------------------------------- application

void World::sendApplicationFocus(bool focused) {
  app_.isFocused = focused;
  broadcast([focused](Component& c) { c.OnApplicationFocus(focused); });
}

void World::sendApplicationPause(bool paused) {
  app_.isPaused = paused;
  broadcast([paused](Component& c) { c.OnApplicationPause(paused); });
}

void World::sendApplicationQuit() {
  broadcast([](Component& c) { c.OnApplicationQuit(); });
}

void World::broadcast(const std::function<void(Component&)>& call) {
  // Between frames the list is walked as in one: a callback that unloads the scene must not
  // free what the loop reads next.
  const bool outer = !inFrame_;
  inFrame_ = true;
  const std::size_t n = behaviours_.size();
  for (std::size_t i = 0; i < n; ++i) {
    Component* c = behaviours_[i];
    if (c->alive() && !c->destroyRequested_ && c->gameObject_->activeInHierarchy_) guarded([&] { call(*c); });
  }
  if (outer) {
    inFrame_ = false;
    releaseGraveyard();
  }
}

}  // namespace tw
