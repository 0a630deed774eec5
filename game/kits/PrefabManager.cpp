/*
 * Runs one pool per kind: startup fills pools from the scene records, Spawn hands out a free
 * object or a new copy, and Recycle parks it again. Pools are owned by pooledObjects, while
 * byKind_ holds plain pointers to them for lookup by kind. Parking and reuse just change an
 * object's parent and active flag; the pool learns of it as the object's watcher, so no separate
 * free list is kept here. Bulk operations work on a snapshot of the pool, from the last object to
 * the first.
 */
#include "game/kits/PrefabManager.hpp"

#include <algorithm>

#include "engine/content/Instantiate.hpp"

namespace tw {

namespace {
// Kinds outside the enumeration (a bad scene value) have no pool slot.
bool inRange(PrefabType kind) {
  // Passes 0 to 7, the valid indices of byKind_.
  const int k = static_cast<int>(kind);
  return k >= 0 && k < kPrefabTypeCount;
}
}  // namespace

void PrefabManager::Awake() {
  // The base comes first, because CreateStartupPool returns at once when there is no instance.
  Singleton<PrefabManager>::Awake();
  if (startupPoolMode == StartupPoolMode::Awake) CreateStartupPool();
}

void PrefabManager::Start() {
  Singleton<PrefabManager>::Start();
  if (startupPoolMode == StartupPoolMode::Start) CreateStartupPool();
}

void PrefabManager::CreateStartupPool() {
  if (!HasInstance() || startupPoolsCreated) return;
  // Set before the work, so a later call does nothing even if a pool below throws.
  startupPoolsCreated = true;
  // Runs from the last record to the first, which also sets the order of pooledObjects. Two
  // records of one kind fill the same pool, each with its own prefab.
  for (std::size_t i = prefabsData.size(); i-- > 0;) {
    const PrefabData& d = prefabsData[i];
    if (d.prefab && d.initialPoolSize > 0) CreatePool(d.prefabType, d.initialPoolSize, d.prefab.get());
  }
}

void PrefabManager::IncrementPool(PrefabType kind, int howMany) { CreatePool(kind, howMany, GetPrefab(kind)); }

PoolData* PrefabManager::pool(PrefabType kind) const {
  return inRange(kind) ? byKind_[static_cast<int>(kind)] : nullptr;
}

PoolData& PrefabManager::registerPool(PrefabType kind, Transform* holder, const std::vector<GameObject*>& objects) {
  if (!inRange(kind))
    throw IndexOutOfRangeException("PrefabManager-" + prefabTypeName(kind) + " is not a kind of the pool");
  // The pool lives behind a unique_ptr, so the pointer kept in byKind_ stays valid when the vector
  // grows and moves its entries.
  pooledObjects.emplace_back(kind, std::make_unique<PoolData>(holder, objects));
  PoolData* p = pooledObjects.back().second.get();
  byKind_[static_cast<int>(kind)] = p;
  return *p;
}

PoolData& PrefabManager::requirePool(PrefabType kind) const {
  PoolData* p = pool(kind);
  if (!p)
    throw KeyNotFoundException("KeyNotFoundException: The given key '" + prefabTypeName(kind) +
                               "' was not present in the dictionary.");
  return *p;
}

Transform* PrefabManager::makeHolder(PrefabType kind) {
  return InstantiateGameObject(nullptr, transform(), Vector3::zero(), Quaternion::identity(), false,
                               prefabTypeName(kind), true)
      ->transform();
}

// Adds howMany inactive copies to the kind's pool, making the pool and its holder on first use. A
// count of zero or less adds no copies but still registers an empty pool for a new kind.
void PrefabManager::CreatePool(PrefabType kind, int howMany, GameObject* prefab) {
  // Refused before anything is made, so that a failed copy leaves no holder behind.
  if (howMany > 0) (void)Ref<GameObject>(prefab).require();
  if (PoolData* existing = pool(kind)) {
    // The copies are inactive on arrival, so append marks each one free.
    for (int i = 0; i < howMany; ++i)
      existing->append(InstantiateGameObject(prefab, existing->poolParent.get(), Vector3::zero(),
                                             Quaternion(0, 0, 0, 0), false, {}, false));
    return;
  }
  if (!inRange(kind))
    throw IndexOutOfRangeException("PrefabManager-" + prefabTypeName(kind) + " is not a kind of the pool");
  Transform* holder = makeHolder(kind);
  std::vector<GameObject*> made;
  made.reserve(static_cast<std::size_t>(std::max(howMany, 0)));
  for (int i = 0; i < howMany; ++i)
    made.push_back(InstantiateGameObject(prefab, holder, Vector3::zero(), Quaternion(0, 0, 0, 0), false, {}, false));
  registerPool(kind, holder, made);
}

GameObject* PrefabManager::InstantiateGameObject(GameObject* prefab, Transform* parent, const Vector3& position,
                                                 const Quaternion& rotation, bool setActive, const std::string& name,
                                                 bool emptyGameObject) {
  GameObject* go = nullptr;
  if (emptyGameObject) {
    go = world().CreateGameObject();
  } else {
    // The copy is made inactive and put in place before its flag is set, so that a parked copy
    // never wakes.
    go = detail::copyHierarchy(Ref<GameObject>(prefab).require(), false);
    // The pool's reuse test looks for exactly this name, so a copy renamed to something else no
    // longer counts towards it.
    go->setName(prefab->name() + "(Clone)");
  }
  if (parent) go->transform()->SetParent(parent, false);
  // Set after parenting, so both values are relative to the parent when there is one.
  go->transform()->setLocalPosition(position);
  go->transform()->setLocalRotation(rotation);
  go->SetActive(setActive);
  if (!name.empty()) go->setName(name);
  return go;
}

// The first record of a kind wins, so its prefab and autoScale decide even when a later record
// repeats the kind.
const PrefabData* PrefabManager::record(PrefabType kind) const {
  for (const PrefabData& d : prefabsData)
    if (d.prefabType == kind) return &d;
  return nullptr;
}

bool PrefabManager::HasPrefab(PrefabType kind) const {
  const PrefabData* d = record(kind);
  return d && d->prefab;
}

bool PrefabManager::CanAutoScale(PrefabType kind) const { return HasPrefab(kind) && record(kind)->autoScale; }

GameObject* PrefabManager::GetPrefab(PrefabType kind) const {
  const PrefabData* d = record(kind);
  return d ? d->prefab.get() : nullptr;
}

GameObject* PrefabManager::Spawn(PrefabType kind, Transform* parent, const Vector3& position,
                                 const Quaternion& rotation) {
  if (!HasPrefab(kind))
    throw MissingReferenceException("PrefabManager-" + prefabTypeName(kind) +
                                    " do not has Prefab reference in the 'prefabsData' list");
  // A kind without a pool gets an empty one here. It has nothing to reuse, so the call below
  // either grows it or, without autoScale, throws and leaves the empty pool registered.
  if (!pool(kind)) registerPool(kind, makeHolder(kind), {});
  return GetActiveGameObject(kind, parent, position, rotation);
}

GameObject* PrefabManager::GetActiveGameObject(PrefabType kind, Transform* parent, const Vector3& position,
                                               const Quaternion& rotation) {
  PoolData& p = requirePool(kind);
  GameObject* prefab = GetPrefab(kind);
  // The copy-name test decides whether to reuse; what is reused is the first free object.
  if (p.count() > 0 && p.inactiveCount() > 0 && prefab && p.hasInactiveCopyOf(prefab->name())) {
    GameObject* go = p.firstInactive();
    Transform* t = go->transform();
    // Placed before activation, so callbacks run by SetActive find the new local position and
    // rotation; the parent changes only afterwards.
    t->setLocalPosition(position);
    t->setLocalRotation(rotation);
    go->SetActive(true);
    if (parent)
      t->SetParent(parent, false);
    else
      t->SetParent(nullptr, true);
    return go;
  }
  if (CanAutoScale(kind)) {
    GameObject* go = InstantiateGameObject(prefab, parent, position, rotation, true, {}, false);
    go->transform()->setLocalPosition(position);
    go->transform()->setLocalRotation(rotation);
    // Appended once it has been activated, so an object active in the hierarchy is not marked
    // free.
    p.append(go);
    return go;
  }
  const std::string name = prefabTypeName(kind);
  throw IndexOutOfRangeException("PrefabManager-You are not allowning to auto-scale the pool of " + name +
                                 " in the 'prefabsData' list. \nJust tick auto-scale the pool of '" + name +
                                 "' in the 'prefabsData' list, it will work fine\n");
}

// Parks a pooled object under its holder, or destroys one that no pool contains. A null or dead
// object throws.
void PrefabManager::Recycle(GameObject* go) {
  if (!go || !go->alive()) throwMissingReference(typeid(GameObject), go != nullptr);
  GameObject& obj = *go;
  for (auto it = pooledObjects.rbegin(); it != pooledObjects.rend(); ++it) {
    PoolData& p = *it->second;
    if (!p.contains(&obj)) continue;
    obj.transform()->SetParent(p.poolParent.get(), false);
    // Going inactive is what makes the object free: the pool hears of it through
    // watchedActiveChanged. Recycling it twice adds no second free entry.
    obj.SetActive(false);
    return;
  }
  Debug::LogWarning("Destroying unpooled object with name: " + obj.name());
  world().Destroy(&obj);
}

void PrefabManager::RecycleAll(PrefabType kind) {
  PoolData& p = requirePool(kind);
  // A snapshot: parking runs callbacks that may change the pool.
  const std::vector<GameObject*> objects = p.pooledObjects();
  // A Ref can be tested after its object is destroyed, which the raw pointers of the snapshot do
  // not allow.
  std::vector<Ref<GameObject>> refs(objects.begin(), objects.end());
  for (auto it = refs.rbegin(); it != refs.rend(); ++it) {
    GameObject* go = it->get();
    // Skips objects that an earlier callback destroyed or moved out of this pool.
    if (!go || !p.contains(go)) continue;
    go->transform()->SetParent(p.poolParent.get(), false);
    go->SetActive(false);
  }
}

void PrefabManager::RecycleAll() {
  for (std::size_t i = pooledObjects.size(); i-- > 0;) RecycleAll(pooledObjects[i].first);
}

int PrefabManager::CountPooled(PrefabType kind) const {
  const PoolData* p = pool(kind);
  return p ? p->count() : 0;
}

int PrefabManager::CountActivePooled(PrefabType kind) const {
  const PoolData* p = pool(kind);
  // Active means not free: 10 objects with 4 free give 6, and CountInactivePooled gets back 10 - 6
  // = 4.
  return p ? p->count() - p->inactiveCount() : 0;
}

int PrefabManager::CountInactivePooled(PrefabType kind) const { return CountPooled(kind) - CountActivePooled(kind); }

int PrefabManager::CountAllPooled() const {
  int n = 0;
  for (const auto& [kind, p] : pooledObjects) n += p->count();
  return n;
}

// Destroys the oldest howMany objects, active or not. Asking for 3 of 5 takes the first three in
// creation order, beginning with the third; asking for more than there are takes them all.
void PrefabManager::DestroyPooled(PrefabType kind, int howMany) {
  PoolData& p = requirePool(kind);
  const std::vector<GameObject*> objects = p.pooledObjects();
  const int n = std::min(howMany, static_cast<int>(objects.size()));
  // A negative howMany makes n negative; the clamp keeps this range valid and the loop then does
  // not run.
  std::vector<Ref<GameObject>> refs(objects.begin(), objects.begin() + std::max(n, 0));
  for (int i = n - 1; i >= 0; --i) {
    GameObject* go = refs[static_cast<std::size_t>(i)].get();
    if (!go) continue;
    p.drop(*go);  // never handed out again, even before the end of the frame
    world().Destroy(go);
  }
}

// A kind with no pool throws here, although CountPooled alone would report 0.
void PrefabManager::DestroyAll(PrefabType kind) { DestroyPooled(kind, CountPooled(kind)); }

void PrefabManager::DestroyAll() {
  // The emptied pools and their holders stay registered, so a later Spawn can fill them again.
  for (std::size_t i = pooledObjects.size(); i-- > 0;) DestroyAll(pooledObjects[i].first);
}

}  // namespace tw
