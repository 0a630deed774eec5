#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.hpp"
#include "engine/core/GameObjectWatcher.hpp"
#include "game/kits/PositionSet.hpp"

namespace tw {

// One kind's pool: its holder and every object it owns, in creation order, active or not. The
// pool watches its objects, so the free ones (inactive in the hierarchy, wherever they hang) are
// known in list order without a scan, however a caller changed them; a destroyed object leaves.
class PoolData final : public GameObjectWatcher {
 public:
  PoolData(Transform* poolParent, const std::vector<GameObject*>& pooledObjects);
  ~PoolData() override;
  PoolData(const PoolData&) = delete;
  PoolData& operator=(const PoolData&) = delete;

  Ref<Transform> poolParent;

  // Every live object, in creation order.
  [[nodiscard]] std::vector<GameObject*> pooledObjects() const;
  void append(GameObject* go);
  [[nodiscard]] bool contains(const GameObject* go) const noexcept;
  [[nodiscard]] int count() const noexcept { return static_cast<int>(live_); }
  [[nodiscard]] int inactiveCount() const noexcept { return static_cast<int>(free_.size()); }
  // The first inactive object in list order, or nullptr.
  [[nodiscard]] GameObject* firstInactive() const;
  // Whether an inactive object is named `templateName` + "(Clone)".
  [[nodiscard]] bool hasInactiveCopyOf(std::string_view templateName);
  // Leaves the pool at once (the object is being destroyed).
  void drop(GameObject& go);

  void watchedActiveChanged(GameObject& go, bool active) override;
  void watchedRenamed(GameObject& go) override;
  void watchedDestroyed(GameObject& go) override { drop(go); }

 private:
  struct Slot {
    Ref<GameObject> object;     // empty once dropped
    GameObject* raw = nullptr;  // the same while it is live: a destroy tells the pool first
    bool copyName = false;      // named template name + "(Clone)"
  };
  [[nodiscard]] Slot* slotOf(const GameObject& go) noexcept;
  [[nodiscard]] bool isCopyName(const std::string& name) const noexcept;
  void setFree(std::size_t pos, bool free);
  void compact();

  std::vector<Slot> slots_;  // creation order; dropped slots stay empty until compacted
  PositionSet free_;         // positions of live inactive objects
  std::size_t live_ = 0;
  std::size_t freeCopies_ = 0;  // free objects with the copy name
  std::string templateName_;
  bool namesKnown_ = false;  // copyName flags follow templateName_
};

}  // namespace tw
