#include "game/shell/AppShell.hpp"

#include "engine/content/Counterparts.hpp"
#include "engine/core/World.hpp"
#include "game/shell/KOR_MainSDK.hpp"
#include "game/shell/SoundManager.hpp"
#include "game/shell/ZU_SceneManager.hpp"

namespace tw {

namespace {

// The copy's part of type T gives its scene fields to the first shell's part in its place.
template <class T>
void takeFields(GameObject& copy, const Counterparts& parts) {
  for (T* part : copy.GetComponentsInChildren<T>(true))
    if (auto* kept = dynamic_cast<T*>(parts.of(part))) parts.copyFields(*kept, *part);
}

}  // namespace

void AppShell::Awake() {
  AppShell* kept = first_.get();
  if (kept && kept != this) {
    handOverTo(*kept);
    return;
  }
  first_ = this;
  world().DontDestroyOnLoad(gameObject());
}

void AppShell::OnDestroy() {
  if (first_.get() == this) first_ = nullptr;
}

void AppShell::handOverTo(AppShell& kept) {
  GameObject& copy = *gameObject();
  const Counterparts parts(copy, *kept.gameObject());
  // The services' scene fields are the screen's wiring: its panels, buttons and texts, by the
  // paths of the screen that was just loaded. Nothing else of the copy is taken: the kept shell's
  // own panels keep their state (an open dialog, a "Wait..." label).
  takeFields<ZU_SceneManager>(copy, parts);
  takeFields<KOR_MainSDK>(copy, parts);
  takeFields<SoundManager>(copy, parts);
  parts.redirect(world());
  // Switched off first, so that none of its parts wakes, starts or schedules anything.
  copy.SetActive(false);
  world().Destroy(&copy);
}

}  // namespace tw
