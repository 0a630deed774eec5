/*
 * Drives game objects, their components and the world's modules through frames. step runs one
 * frame in a fixed order, from the clocks and Start calls through fixed steps, updates and delayed
 * work to destruction and drawing. Destruction has stages: Destroy queues, destroyPending sends
 * the callbacks and marks things dead, and releaseGraveyard frees the memory once the frame's
 * loops no longer hold pointers to it. Which components get a per-frame callback is kept as a run
 * flag beside each list entry, and syncFrameEntries must follow a change to the state that flag is
 * worked out from.
 */
#include "engine/core/World.hpp"

#include <algorithm>
#include <array>

#include "engine/core/Assert.hpp"
#include "engine/core/Log.hpp"

namespace tw {

// A Destroy that waits for its time. The life record is shared, so it can still be asked after the
// object's memory is gone; the object pointer is followed only while that record says alive.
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
  // Built on first use, so a World made during static initialization finds the list ready.
  static std::vector<World*> worlds;
  return worlds;
}
}  // namespace

World::World() {
  liveWorlds().push_back(this);
  g_current = this;
}

World::~World() {
  // Tear down without callbacks: the process or test is ending.
  posted_.clear();
  coroutines_.destroyAll();
  // These lists hold plain pointers to the modules, so they are emptied before the modules go.
  for (HookModules& lists : hookModules_) lists = {};
  modules_.clear();
  moduleById_.clear();
  // Marks the whole world dead before freeing the first object, so that whatever checks for life
  // while the memory goes sees the others as gone too.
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
  TW_ASSERT(g_current, "no World exists");
  return *g_current;
}
bool World::hasCurrent() { return g_current != nullptr; }
void World::makeCurrent() { g_current = this; }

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
  // A template stays inactive, since refreshActive rules it out as well. This flag alone keeps
  // templates out of Find and the tag searches, which do not look at template_.
  raw->activeInHierarchy_ = !isTemplate;
  return raw;
}

void World::DontDestroyOnLoad(GameObject* go) {
  // The flag goes on the root because unloadScene looks only at roots; marking a child therefore
  // keeps its entire tree.
  if (go) go->transform()->root()->gameObject()->dontDestroyOnLoad_ = true;
}

std::vector<GameObject*> World::rootObjects() const {
  std::vector<GameObject*> out;
  for (const auto& o : objects_)
    if (o->alive() && !o->template_ && !o->transform_->parent()) out.push_back(o.get());
  return out;
}

// A linear search in which the earliest made object wins among equal names. An object queued by
// Destroy is still found until destroyPending marks it dead.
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
    // Counted on the scaled clock: at time 10 with a delay of 2.5 it falls due at 12.5, and while
    // timeScale is 0 it does not come any nearer.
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
    go->transform_->treeChanged();
    notifyDestroyRequested(*go);
  }
  // A component is queued without setting its destroyRequested_, because destroyNow takes that
  // flag to mean a teardown is already under way and would return at once. Something queued twice
  // is torn down once, as DestroyImmediate skips what is no longer alive.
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

// Parents come before their children in the result, and the object itself is the first entry.
void World::collectSubtree(GameObject& go, std::vector<GameObject*>& out) {
  out.push_back(&go);
  for (Transform* child : go.transform_->children_) collectSubtree(*child->gameObject(), out);
}

// The gate for OnEnable and OnDisable: enableNotified_ holds what the component was last told, so
// asking for the same state again sends nothing. It is set before the callback, which may come
// back here. Start is queued before OnEnable runs; should OnEnable switch the component off again,
// startPass passes over the entry.
void World::setEnableNotified(Component& c, bool on) {
  if (c.enableNotified_ == on) return;
  c.enableNotified_ = on;
  if (on) queueStart(c);
  if (on)
    guarded([&] { c.OnEnable(); });
  else
    guarded([&] { c.OnDisable(); });
  callEveryModule<Component&, bool>(kComponentActiveChangedHook, &WorldModule::componentActiveChanged, c, on);
}

void World::deactivate(Component& c) {
  setEnableNotified(c, false);
  stopCoroutines(c);
}

// The flag goes up first, so that syncFrameEntries clears the run flags and a later change of
// enabled_ sends no further OnEnable. OnDisable is sent only if the component was last told it was
// enabled.
void World::beginTeardown(Component& c) {
  c.destroyRequested_ = true;
  syncFrameEntries(c);
  deactivate(c);
}

void World::finishTeardown(Component& c) {
  // A component whose object was never active has had no Awake, and so gets no OnDestroy either.
  if (c.awoken_) guarded([&] { c.OnDestroy(); });
  callEveryModule<Component&>(kComponentDestroyedHook, &WorldModule::componentDestroyed, c);
}

// Works in passes over the subtree, gathered beforehand: the components are disabled first, then
// get OnDestroy, and only after these callbacks are the objects marked dead. A callback can thus
// still reach its neighbours in the subtree.
void World::destroyNow(GameObject& go) {
  if (!go.alive()) return;
  std::vector<GameObject*> subtree;
  collectSubtree(go, subtree);
  for (GameObject* o : subtree) o->destroyRequested_ = true;
  for (GameObject* o : subtree)
    if (o->watcher_) o->watcher_->watchedDestroyed(*o);
  // Indexing, not iterators: the callbacks may add components or destroy one at once.
  const auto forEachLiveComponent = [&subtree](auto&& fn) {
    for (GameObject* o : subtree)
      for (std::size_t i = 0; i < o->components_.size(); ++i) {
        Component* c = o->components_[i].get();
        if (!c->isTransform_ && c->alive()) fn(*c);
      }
  };
  forEachLiveComponent([this](Component& c) { beginTeardown(c); });
  forEachLiveComponent([this](Component& c) { finishTeardown(c); });
  // The parent is read after the callbacks, since they may have moved the object. Only the top is
  // unlinked, so that the surviving parent keeps no pointer into the subtree; links inside it can
  // stay, as those objects go together.
  if (Transform* p = go.transform_->parent_) {
    auto& sib = p->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), go.transform_), sib.end());
    go.transform_->parent_ = nullptr;
    go.transform_->touch();
    p->touch();
    p->treeChanged();
  }
  for (GameObject* o : subtree) {
    for (auto& c : o->components_) {
      // Marked before the sync, because syncFrameEntries blanks a list entry only when its
      // component is no longer alive.
      c->markDestroyed();
      syncFrameEntries(*c);
    }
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
  beginTeardown(c);
  finishTeardown(c);
  c.markDestroyed();
  syncFrameEntries(c);
  auto& comps = c.gameObject_->components_;
  for (auto it = comps.begin(); it != comps.end(); ++it)
    if (it->get() == &c) {
      // Kept rather than freed: the component may be the very one whose method is running, and
      // behaviours_ still points at it until releaseGraveyard.
      componentGraveyard_.push_back(std::move(*it));
      comps.erase(it);
      break;
    }
  c.gameObject_->transform_->treeChanged();
  behavioursDirty_ = true;
}

void World::destroyPending() {
  // Destroy callbacks may destroy more; keep going until nothing is pending.
  while (!pendingDestroy_.empty()) {
    // Swapped out first, as the callbacks may append to pendingDestroy_ while the batch is being
    // walked.
    std::vector<Object*> batch;
    batch.swap(pendingDestroy_);
    for (Object* o : batch) DestroyImmediate(o);
  }
}

// Drops what has died since the last call, and costs one test when nothing has. The lists of plain
// pointers are pruned first, while the dead components can still be asked whether they are alive;
// the memory goes last. Survivors keep their order in objects_, on which the search order of Find
// rests.
void World::releaseGraveyard() {
  if (!behavioursDirty_) return;
  behavioursDirty_ = false;
  std::erase_if(behaviours_, [](Component* c) { return !c->alive(); });
  compactFrameLists();
  std::erase_if(pendingStart_, [](Component* c) { return !c->alive(); });
  std::erase_if(startNext_, [](Component* c) { return !c->alive(); });
  invokes_.prune();
  std::erase_if(delayedDestroys_, [](const auto& d) { return !d->life->alive; });
  std::vector<std::unique_ptr<GameObject>> keep;
  keep.reserve(objects_.size());
  for (auto& o : objects_) (o->alive() ? keep : graveyard_).push_back(std::move(o));
  objects_.swap(keep);
  graveyard_.clear();
  componentGraveyard_.clear();
}

void World::unloadScene() {
  // Only roots are queued, as destroyNow takes their children along.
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
  // Bit k of the mask stands for list k, in the order step uses them: 0 FixedUpdate, 1 Update, 2
  // LateUpdate. A mask of 6 (binary 110) enters the component in lists 1 and 2. The slot remembers
  // the position, so that syncFrameEntries can reach the entry without a search.
  for (int k = 0; k < Component::kFrameCallbackCount; ++k)
    if (c.frameCallbacks_ & (1u << k)) {
      c.frameSlot_[k] = static_cast<std::uint32_t>(frameLists_[k].size());
      frameLists_[k].components.push_back(&c);
      frameLists_[k].run.push_back(0);  // runs once started
    }
  if (go.activeInHierarchy_) {
    c.awoken_ = true;
    guarded([&] { c.Awake(); });
    // Asked afresh because Awake may have disabled the component, switched its object off or
    // destroyed either.
    if (c.enabled_ && go.activeInHierarchy_ && c.alive() && !c.destroyRequested_) setEnableNotified(c, true);
  }
}

void World::activeChanged(GameObject& go) {
  const Transform* p = go.transform_->parent_;
  // An object without a parent counts as having an active one.
  refreshActive(go, p ? p->gameObject()->activeInHierarchy_ : true);
}

// Works out whether the object is active from its own switch and its parent's state, then tells
// watcher, components and children. An unchanged result ends the walk, as nothing below depends on
// more than this flag. The new value is stored before the callbacks, so a nested call made by one
// of them compares against it.
void World::refreshActive(GameObject& go, bool parentActive) {
  const bool now = !go.template_ && parentActive && go.activeSelf_ && go.alive();
  if (now == go.activeInHierarchy_) return;
  go.activeInHierarchy_ = now;
  if (go.watcher_) go.watcher_->watchedActiveChanged(go, now);
  // Indexing, not iterators: callbacks may add components.
  for (std::size_t i = 0; i < go.components_.size(); ++i) {
    Component& c = *go.components_[i];
    if (c.isTransform_) continue;
    syncFrameEntries(c);
    if (c.destroyRequested_) continue;
    if (now) {
      if (!c.awoken_) {
        c.awoken_ = true;
        guarded([&] { c.Awake(); });
      }
      // The object's flag is read again, since Awake may have switched the object off.
      if (c.enabled_ && go.activeInHierarchy_) setEnableNotified(c, true);
    } else {
      deactivate(c);
    }
  }
  // Callbacks may reparent children: walk a copy, on the stack for the usual few.
  const auto& children = go.transform_->children_;
  constexpr std::size_t kInline = 16;
  if (children.size() <= kInline) {
    std::array<Transform*, kInline> kids{};
    const std::size_t n = children.size();
    std::copy(children.begin(), children.end(), kids.begin());
    // Passes the flag as it stands now, not the value worked out above: a callback may have
    // switched this object meanwhile, and the children must follow the latest state.
    for (std::size_t i = 0; i < n; ++i) refreshActive(*kids[i]->gameObject(), go.activeInHierarchy_);
  } else {
    const auto kids = children;
    for (Transform* child : kids) refreshActive(*child->gameObject(), go.activeInHierarchy_);
  }
}

void World::componentEnabledChanged(Component& c) {
  // The run flags follow enabled_ even when no callback is due. On an inactive object the change
  // is only recorded, and refreshActive sends OnEnable once the object becomes active.
  syncFrameEntries(c);
  if (c.gameObject_->template_ || c.destroyRequested_) return;
  if (!c.gameObject_->activeInHierarchy_) return;
  setEnableNotified(c, c.enabled_);
}

// ---------------------------------------------------------------- frame

void World::listModule(WorldModule& m, std::uint8_t hooks) {
  // Enters the module once for each hook bit it has set: a value of 5 puts it in lists 0 and 2.
  // roles[i] must remain the role of all[i], because callModules reads the two side by side.
  const ModuleRole role = m.role();
  for (int h = 0; h < kModuleHookCount; ++h) {
    if (!(hooks & (1u << h))) continue;
    HookModules& lists = hookModules_[h];
    lists.all.push_back(&m);
    lists.roles.push_back(role);
    lists.byRole[static_cast<int>(role)].push_back(&m);
  }
}

// Calls the modules role by role in the given order, then the remaining ones as they were listed.
// With the order Physics, Other, a Drawing module that takes the hook comes last. The size is read
// again on each turn, so a module listed meanwhile by a hook is reached without trouble from a
// regrown vector.
template <class... Args>
void World::callModules(std::initializer_list<ModuleRole> order, ModuleHook which, void (WorldModule::*hook)(Args...),
                        Args... args) {
  const HookModules& lists = hookModules_[which];
  for (ModuleRole role : order) {
    const std::vector<WorldModule*>& ofRole = lists.byRole[static_cast<int>(role)];
    for (std::size_t i = 0; i < ofRole.size(); ++i) (ofRole[i]->*hook)(args...);
  }
  // A module whose role the hook does not name still gets it, after the named ones.
  for (std::size_t i = 0; i < lists.all.size(); ++i)
    if (std::find(order.begin(), order.end(), lists.roles[i]) == order.end()) (lists.all[i]->*hook)(args...);
}

template <class... Args>
void World::callEveryModule(ModuleHook which, void (WorldModule::*hook)(Args...), Args... args) {
  const std::vector<WorldModule*>& all = hookModules_[which].all;
  for (std::size_t i = 0; i < all.size(); ++i) (all[i]->*hook)(args...);
}

void World::step(float realDeltaSeconds) {
  // While this is set, unloadScene and broadcast leave the memory of dead objects alone, as the
  // loops below still index the lists that name them.
  inFrame_ = true;
  // 1. The clock.
  advanceClocks(realDeltaSeconds);
  callEveryModule(kFrameStartedHook, &WorldModule::frameStarted);
  // 2. Start pass.
  startPass();
  // 3. Input.
  callModules({ModuleRole::Input, ModuleRole::Other}, kSampleInputHook, &WorldModule::sampleInput);
  // 4. Fixed steps, each followed by the physics step.
  runFixedSteps();
  // 5. Pointer events: colliders before the UI, so a press on an object is seen before the
  // widgets over it take theirs.
  callModules({ModuleRole::ColliderPointer, ModuleRole::UiPointer, ModuleRole::Other}, kPointerEventsHook,
              &WorldModule::pointerEvents);
  // 6. Start pass for components created since, then Update.
  startPass();
  runFrameCallback(1, &Component::Update);
  // 7. Delayed work.
  runDelayedWork();
  // 8. LateUpdate.
  runFrameCallback(2, &Component::LateUpdate);
  // 9. Destruction, then drawing.
  destroyPending();
  coroutines_.dropFinished();
  // The callback loops are over, so the dead can be freed, before drawing begins.
  inFrame_ = false;
  releaseGraveyard();
  callModules({ModuleRole::Drawing, ModuleRole::Other}, kDrawHook, &WorldModule::draw);
}

// A negative delta counts as zero and a long one is capped, except for realtimeSinceStartup, which
// takes the full length. With timeScale 0.5, a frame of 0.02 s below the cap adds 0.02 to the
// unscaled clock and 0.01 to the scaled one. time and unscaledTime are copied from the totals in
// clocks_ rather than added up as floats, which would gather rounding errors.
void World::advanceClocks(float realDeltaSeconds) {
  Clocks& clk = clocks_;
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
}

// Components are made just before they are added, whichever way they come: their instance ids
// give the order in which they were added.
bool World::addedBefore(const Component* a, const Component* b) noexcept { return a->instanceId() < b->instanceId(); }

void World::startPass() {
  // By index: a Start may add components or wake waiting ones, which queueStart puts after this
  // entry, or keeps for the next pass when their place is already behind it.
  inStartPass_ = true;
  for (startCursor_ = 0; startCursor_ < pendingStart_.size(); ++startCursor_) {
    Component* c = pendingStart_[startCursor_];
    // Cleared before the test, so that an entry passed over because it is disabled can be queued
    // again when it is next enabled.
    c->startQueued_ = false;
    if (!c->alive() || c->started_ || c->destroyRequested_ || !c->isActiveAndEnabled()) continue;
    // Set before the call, so that Start is not queued a second time from within itself. The sync
    // then turns the run flags on, which lets the component have its Update in this same frame.
    c->started_ = true;
    syncFrameEntries(*c);
    guarded([&] { c->Start(); });
  }
  inStartPass_ = false;
  pendingStart_.clear();
  pendingStart_.swap(startNext_);
  // The entries held back arrived in the order they were woken; queueStart searches this list by
  // halves and needs it sorted.
  std::sort(pendingStart_.begin(), pendingStart_.end(), addedBefore);
}

// Keeps the waiting components in the order they were added. Say ids 3, 7 and 9 exist and the pass
// is at 7: waking 3 puts it in startNext_, as its place is already past, while waking 8 inserts it
// between 7 and 9. Outside a pass the entire list is searched for the place.
void World::queueStart(Component& c) {
  if (c.started_ || c.startQueued_ || c.isTransform_ || c.gameObject_->template_) return;
  c.startQueued_ = true;
  if (inStartPass_ && addedBefore(&c, pendingStart_[startCursor_])) {
    startNext_.push_back(&c);
    return;
  }
  const auto from = pendingStart_.begin() + static_cast<std::ptrdiff_t>(inStartPass_ ? startCursor_ + 1 : 0);
  pendingStart_.insert(std::upper_bound(from, pendingStart_.end(), &c, addedBefore), &c);
}

namespace {
constexpr std::size_t kPrefetchAhead = 32;
}  // namespace

void World::runFrameCallback(int which, void (Component::*callback)()) {
  // By index, re-reading the entry: a callback may add components (which wait for their Start)
  // or change the flags of any later entry.
  FrameList& list = frameLists_[which];
  // The count is taken once: entries added during the loop belong to components that have not
  // started. Indices hold throughout, because entries are only blanked during a frame and
  // compactFrameLists runs after it.
  const std::size_t n = list.size();
  for (std::size_t i = 0; i < n; ++i) {
    // The components lie wherever they were allocated: ask for one a few entries ahead, so that
    // a large scene waits on memory for several at once rather than for each in turn. Its first
    // two lines hold the vtable pointer and, usually, the state its callback works on.
    if (i + kPrefetchAhead < n && list.run[i + kPrefetchAhead]) {
      const Component* ahead = list.components[i + kPrefetchAhead];
      __builtin_prefetch(ahead);
      __builtin_prefetch(reinterpret_cast<const char*>(ahead) + 64);
    }
    // This also covers blanked entries, since syncFrameEntries writes 0 here whenever it nulls the
    // component.
    if (!list.run[i]) continue;
    Component* c = list.components[i];
    guarded([&] { (c->*callback)(); });
  }
}

// Works out afresh whether the component takes part in the per-frame loops and writes that to each
// list it is in. Call it after changing one of the states read here, or the loops go on with the
// old answer.
void World::syncFrameEntries(Component& c) {
  const bool run = c.enabled_ && c.started_ && !c.destroyRequested_ && c.gameObject_->activeInHierarchy_ && c.alive();
  for (int k = 0; k < Component::kFrameCallbackCount; ++k)
    if (c.frameSlot_[k] != Component::kNoSlot) {
      FrameList& list = frameLists_[k];
      list.run[c.frameSlot_[k]] = run ? 1 : 0;
      if (!c.alive()) list.components[c.frameSlot_[k]] = nullptr;  // gone: the next compaction drops it
    }
}

// Closes the gaps left by dead components and keeps the order of the rest. From A, null, B, the
// entry B moves from index 2 to 1, its slot is set to 1 and the list shrinks to two. Without the
// new slot, syncFrameEntries would write to another component's flag.
void World::compactFrameLists() {
  for (int k = 0; k < Component::kFrameCallbackCount; ++k) {
    FrameList& list = frameLists_[k];
    std::size_t out = 0;
    for (std::size_t i = 0; i < list.size(); ++i) {
      if (!list.components[i]) continue;
      if (out != i) {
        list.components[out] = list.components[i];
        list.run[out] = list.run[i];
        list.components[out]->frameSlot_[k] = static_cast<std::uint32_t>(out);
      }
      ++out;
    }
    list.components.resize(out);
    list.run.resize(out);
  }
}

void World::runFixedSteps() {
  Clocks& clk = clocks_;
  constexpr double fixed = TimeState::kFixedDeltaTime;
  const float frameDelta = time_.deltaTime;
  while (clk.fixedTime + fixed <= clk.time + 1e-9) {
    clk.fixedTime += fixed;
    time_.fixedTime = static_cast<float>(clk.fixedTime);
    // Within a fixed step, scripts read the fixed clock through the ordinary time fields; the
    // frame's own values are put back after the loop.
    time_.time = time_.fixedTime;
    time_.deltaTime = TimeState::kFixedDeltaTime;
    time_.inFixedStep = true;
    runFrameCallback(0, &Component::FixedUpdate);
    callModules({ModuleRole::Physics, ModuleRole::Other}, kAfterFixedUpdateHook, &WorldModule::afterFixedUpdate,
                TimeState::kFixedDeltaTime);
    time_.inFixedStep = false;
  }
  time_.time = time_.frameTime;
  time_.deltaTime = frameDelta;
}

void World::runDelayedWork() {
  // Delayed destroys come last, so an object due this frame still gets its other delayed work.
  // They only queue it: destroyPending finishes it after LateUpdate.
  invokes_.runDue(clocks_.time);
  runPosted();
  coroutines_.runDue();
  runDelayedDestroys();
}

// ---------------------------------------------------------------- posted tasks

void World::post(std::function<void()> task, double delaySeconds) {
  if (!task) return;
  // Measured on the unscaled clock, so tasks fall due even while timeScale is 0. The sequence
  // number keeps tasks with the same due time in the order they were posted.
  posted_.push_back({std::move(task), clocks_.unscaled + std::max(delaySeconds, 0.0), ++postSequence_});
}

void World::runPosted() {
  if (posted_.empty()) return;
  const double now = clocks_.unscaled;
  std::vector<Posted> due;
  std::vector<Posted> later;
  // The due tasks are taken out before the first one runs, so a task that posts another appends to
  // posted_ and the new one waits for a later frame, even with no delay. A task due at 4.9 runs
  // before one due at 5.0, whichever was posted first.
  for (auto& p : posted_) (p.due <= now + 1e-9 ? due : later).push_back(std::move(p));
  posted_ = std::move(later);
  std::stable_sort(due.begin(), due.end(),
                   [](const Posted& a, const Posted& b) { return a.due != b.due ? a.due < b.due : a.seq < b.seq; });
  for (auto& p : due) guarded([&] { p.task(); });
}

// ---------------------------------------------------------------- delayed calls

void World::scheduleInvoke(Component& c, std::string method, float delay, float rate) {
  // On the scaled clock, unlike post; a negative delay counts as none.
  invokes_.schedule(c, std::move(method), clocks_.time + std::max(delay, 0.0f), rate);
}

void World::cancelInvoke(Component& c, std::string_view method) {
  invokes_.cancel(c, method);
  behavioursDirty_ = true;
}

bool World::isInvoking(const Component& c, std::string_view method) const { return invokes_.isInvoking(c, method); }

void World::runDelayedDestroys() {
  const double now = clocks_.time;
  for (auto& d : delayedDestroys_) {
    if (!d->object || d->due > now + 1e-9) continue;
    if (d->life->alive) Destroy(d->object, 0.0f);
    // Null marks the entry as dealt with, whether it was destroyed just now or had died earlier,
    // so that the erase below drops it.
    d->object = nullptr;
  }
  std::erase_if(delayedDestroys_, [](const auto& d) { return d->object == nullptr; });
}

// ---------------------------------------------------------------- routines

CoroutineId World::startCoroutine(Component& c, Coroutine routine) {
  // From here on the handle belongs to this function, so a refusal must destroy it or the
  // routine's frame would leak. Only the object's active state and the component's teardown are
  // checked: a disabled component on an active object can start one.
  Coroutine::Handle h = routine.release();
  if (!h) return {};
  if (!c.gameObject_->activeInHierarchy_ || c.destroyRequested_) {
    Debug::LogError("Coroutine couldn't be started because the the game object '" + c.gameObject_->name() +
                    "' is inactive!");
    h.destroy();
    return {};
  }
  return coroutines_.start(c, h);
}

void World::stopCoroutine(CoroutineId id) { coroutines_.stop(id); }

void World::stopCoroutines(const Component& c) { coroutines_.stopAll(c); }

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
  // Components added by a callback are not told. Disabled ones are, since only life, teardown and
  // the object's active state are tested.
  const std::size_t n = behaviours_.size();
  for (std::size_t i = 0; i < n; ++i) {
    Component* c = behaviours_[i];
    if (c->alive() && !c->destroyRequested_ && c->gameObject_->activeInHierarchy_) guarded([&] { call(*c); });
  }
  // Only the outermost call ends the frame state; within step, or within another broadcast,
  // freeing is left to the one that set it.
  if (outer) {
    inFrame_ = false;
    releaseGraveyard();
  }
}

}  // namespace tw
