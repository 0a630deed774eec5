/*
 * Tells the component registry which kit classes exist, under which names, and which of their
 * fields can be set from outside. One public function runs four private groups in turn. Fields
 * that a component fills in for itself at run time are left out, so a new setting has to be added
 * here to become available by name.
 */
#include "game/kits/KitsComponents.hpp"

#include "engine/content/ComponentRegistry.hpp"
#include "game/kits/AimPoint.hpp"
#include "game/kits/Attack.hpp"
#include "game/kits/AudioManager.hpp"
#include "game/kits/Demo.hpp"
#include "game/kits/Explosion.hpp"
#include "game/kits/FloatingText.hpp"
#include "game/kits/FloatingTextComponent.hpp"
#include "game/kits/Hand.hpp"
#include "game/kits/Health.hpp"
#include "game/kits/KitsFieldCodecs.hpp"
#include "game/kits/OnTrigger.hpp"
#include "game/kits/PlayerMovement.hpp"
#include "game/kits/PrefabManager.hpp"
#include "game/kits/RecycleOnSelect.hpp"
#include "game/kits/RecycleSelf.hpp"
#include "game/kits/ScriptableTextTypeList.hpp"
#include "game/kits/TimeManager.hpp"

namespace tw {

namespace {

// The chosen list and the pools are absent because FloatingText builds them in Start.
void registerFloatingTextComponents(ComponentRegistry& r) {
  // The loader is registered along with the component whose list array refers to assets of this
  // type.
  ScriptableTextTypeList::registerLoader();
  r.add<FloatingText>("FloatingText")
      .field("targetCamera", &FloatingText::targetCamera)
      .field("poolSize", &FloatingText::poolSize)
      .field("objectToPool", &FloatingText::objectToPool)
      .field("m_textTypeListArray", &FloatingText::m_textTypeListArray);
  // No fields: OnEnable finds the widgets, and Initialize sets the rest for each message.
  r.add<FloatingTextComponent>("FloatingTextComponent");
}

void registerPoolComponents(ComponentRegistry& r) {
  r.add<PrefabManager>("PrefabManager")
      .field("prefabsData", &PrefabManager::prefabsData)
      .field("startupPoolMode", &PrefabManager::startupPoolMode);
  r.add<RecycleSelf>("RecycleSelf").field("life", &RecycleSelf::life);
  r.add<RecycleOnSelect>("RecycleOnSelect");
  r.add<Demo>("Demo").field("spawnPosition", &Demo::spawnPosition);
}

void registerAudioComponents(ComponentRegistry& r) {
  // The pool itself is not listed, as Start creates its objects from poolSize.
  r.add<AudioManager>("AudioManager").field("poolSize", &AudioManager::poolSize).field("sounds", &AudioManager::sounds);
}

void registerHazardComponents(ComponentRegistry& r) {
  // The line renderer is fetched in Start, so it must sit on the same object.
  r.add<Attack>("Attack").field("laserStartPoint", &Attack::laserStartPoint).field("layerMask", &Attack::layerMask);
  r.add<Explosion>("Explosion").field("explosionEffect", &Explosion::explosionEffect);
  // The current value is not offered because Start overwrites it with maxHealth.
  r.add<Health>("Health").field("maxHealth", &Health::maxHealth);
  r.add<PlayerMovement>("PlayerMovement")
      .field("speed", &PlayerMovement::speed)
      .field("rotSpeed", &PlayerMovement::rotSpeed)
      .field("layerMask", &PlayerMovement::layerMask);
  r.add<OnTrigger>("OnTrigger")
      .field("ticTime", &OnTrigger::ticTime)
      .field("value", &OnTrigger::value)
      .field("heal", &OnTrigger::heal)
      .field("damage", &OnTrigger::damage);
  r.add<AimPoint>("AimPoint");
  r.add<Hand>("Hand").field("m_side", &Hand::m_side);
  r.add<TimeManager>("TimeManager");
}

}  // namespace

// The entry point for this group of components; a class missing from the helpers it calls is not
// registered here.
void registerKitsComponents(ComponentRegistry& r) {
  registerFloatingTextComponents(r);
  registerPoolComponents(r);
  registerAudioComponents(r);
  registerHazardComponents(r);
}

}  // namespace tw
