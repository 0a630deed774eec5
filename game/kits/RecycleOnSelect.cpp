/*
 * A press sends the component's own object to PrefabManager, pooled or not.
 */
#include "game/kits/RecycleOnSelect.hpp"

#include "game/kits/PrefabManager.hpp"

namespace tw {

void RecycleOnSelect::OnMouseDown() { PrefabManager::Instance()->Recycle(gameObject()); }

}  // namespace tw
