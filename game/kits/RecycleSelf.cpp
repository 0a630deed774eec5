/*
 * Each activation schedules Recycle by name, using the name the constructor registered as
 * invokable.
 */
#include "game/kits/RecycleSelf.hpp"

#include "game/kits/PrefabManager.hpp"

namespace tw {

RecycleSelf::RecycleSelf() {
  invokable("Recycle", [this] { Recycle(); });
}

void RecycleSelf::OnEnable() { Invoke("Recycle", life); }

void RecycleSelf::Recycle() { PrefabManager::Instance()->Recycle(gameObject()); }

}  // namespace tw
