#include "game/kits/KitsComponents.hpp"

#include "engine/content/ComponentRegistry.hpp"
#include "game/kits/AudioManager.hpp"
#include "game/kits/Demo.hpp"
#include "game/kits/KitsFieldCodecs.hpp"
#include "game/kits/PrefabManager.hpp"
#include "game/kits/RecycleOnSelect.hpp"
#include "game/kits/RecycleSelf.hpp"

namespace tw {

namespace {

void registerPoolComponents(ComponentRegistry& r) {
  r.add<PrefabManager>("PrefabManager")
      .field("prefabsData", &PrefabManager::prefabsData)
      .field("startupPoolMode", &PrefabManager::startupPoolMode);
  r.add<RecycleSelf>("RecycleSelf").field("life", &RecycleSelf::life);
  r.add<RecycleOnSelect>("RecycleOnSelect");
  r.add<Demo>("Demo").field("spawnPosition", &Demo::spawnPosition);
}

void registerAudioComponents(ComponentRegistry& r) {
  r.add<AudioManager>("AudioManager").field("poolSize", &AudioManager::poolSize).field("sounds", &AudioManager::sounds);
}

}  // namespace

void registerKitsComponents(ComponentRegistry& r) {
  registerPoolComponents(r);
  registerAudioComponents(r);
}

}  // namespace tw
