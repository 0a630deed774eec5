/*
 * Five keys are polled independently each frame, so several pressed together all act in the order
 * written. Key 0 comes last, so its recycling follows any spawn of the same frame.
 */
#include "game/kits/Demo.hpp"

#include "engine/input/Input.hpp"
#include "game/kits/PrefabManager.hpp"

namespace tw {

void Demo::Update() {
  if (Input::GetKeyDown(Key::Num1)) PrefabManager::Instance()->Spawn(PrefabType::Birds, spawnPosition);
  if (Input::GetKeyDown(Key::Num2)) PrefabManager::Instance()->Spawn(PrefabType::Sphere, spawnPosition);
  if (Input::GetKeyDown(Key::Num3)) PrefabManager::Instance()->Spawn(PrefabType::Capsule, spawnPosition);
  if (Input::GetKeyDown(Key::Num4)) PrefabManager::Instance()->Spawn(PrefabType::Cylinder, spawnPosition);
  if (Input::GetKeyDown(Key::Num0)) PrefabManager::Instance()->RecycleAll();
}

}  // namespace tw
