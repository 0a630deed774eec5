#pragma once

#include <array>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/math/Quaternion.hpp"
#include "engine/math/Vector3.hpp"
#include "game/kits/PoolData.hpp"
#include "game/kits/PrefabData.hpp"
#include "game/kits/PrefabType.hpp"
#include "game/kits/Singleton.hpp"
#include "game/kits/StartupPoolMode.hpp"

namespace tw {

// The scene's pools of objects copied from templates, one per kind. A spawn reuses the first
// inactive object of the kind in list order, or copies the kind's template when its record
// allows the pool to grow; a recycle parks the object, inactive, under the kind's holder.
class PrefabManager : public Singleton<PrefabManager> {
 public:
  std::vector<PrefabData> prefabsData;
  StartupPoolMode startupPoolMode = StartupPoolMode::Awake;
  bool startupPoolsCreated = false;
  // The pools in the order their kinds were registered.
  std::vector<std::pair<PrefabType, std::unique_ptr<PoolData>>> pooledObjects;

  void Awake() override;
  void Start() override;

  void CreateStartupPool();
  void IncrementPool(PrefabType kind, int howMany);

  GameObject* Spawn(PrefabType kind) { return Spawn(kind, nullptr, Vector3::zero(), Quaternion::identity()); }
  GameObject* Spawn(PrefabType kind, Transform* parent) {
    return Spawn(kind, parent, Vector3::zero(), Quaternion::identity());
  }
  GameObject* Spawn(PrefabType kind, const Vector3& position) {
    return Spawn(kind, nullptr, position, Quaternion::identity());
  }
  GameObject* Spawn(PrefabType kind, Transform* parent, const Vector3& position) {
    return Spawn(kind, parent, position, Quaternion::identity());
  }
  GameObject* Spawn(PrefabType kind, const Quaternion& rotation) {
    return Spawn(kind, nullptr, Vector3::zero(), rotation);
  }
  GameObject* Spawn(PrefabType kind, Transform* parent, const Quaternion& rotation) {
    return Spawn(kind, parent, Vector3::zero(), rotation);
  }
  GameObject* Spawn(PrefabType kind, Transform* parent, const Vector3& position, const Quaternion& rotation);

  // The typed forms: the spawned object's component of type T, or nullptr when it has none.
  template <class T, class... Args>
  T* Spawn(PrefabType kind, Args&&... args) {
    GameObject* go = Spawn(kind, std::forward<Args>(args)...);
    return go ? go->GetComponent<T>() : nullptr;
  }

  void Recycle(GameObject* go);
  void RecycleAll(PrefabType kind);
  void RecycleAll();

  [[nodiscard]] int CountPooled(PrefabType kind) const;
  [[nodiscard]] int CountActivePooled(PrefabType kind) const;
  [[nodiscard]] int CountInactivePooled(PrefabType kind) const;
  [[nodiscard]] int CountAllPooled() const;

  void DestroyPooled(PrefabType kind, int howMany);
  void DestroyAll(PrefabType kind);
  void DestroyAll();

  // The kind's pool, or nullptr before its first pre-fill or spawn.
  [[nodiscard]] PoolData* pool(PrefabType kind) const;

 private:
  void CreatePool(PrefabType kind, int howMany, GameObject* prefab);
  GameObject* InstantiateGameObject(GameObject* prefab, Transform* parent, const Vector3& position,
                                    const Quaternion& rotation, bool setActive, const std::string& name,
                                    bool emptyGameObject);
  [[nodiscard]] const PrefabData* record(PrefabType kind) const;
  [[nodiscard]] bool HasPrefab(PrefabType kind) const;
  [[nodiscard]] bool CanAutoScale(PrefabType kind) const;
  [[nodiscard]] GameObject* GetPrefab(PrefabType kind) const;
  GameObject* GetActiveGameObject(PrefabType kind, Transform* parent, const Vector3& position,
                                  const Quaternion& rotation);
  PoolData& registerPool(PrefabType kind, Transform* holder, const std::vector<GameObject*>& objects);
  PoolData& requirePool(PrefabType kind) const;
  Transform* makeHolder(PrefabType kind);

  std::array<PoolData*, kPrefabTypeCount> byKind_{};
};

}  // namespace tw
