#include "game/shell/ShellComponents.hpp"

#include "engine/content/ComponentRegistry.hpp"
#include "game/shell/SoundManager.hpp"
#include "game/shell/ZU_SceneManager.hpp"

namespace tw {

void registerShellComponents(ComponentRegistry& r) {
  r.add<ZU_SceneManager>("ZU_SceneManager").field("m_SkipAdGM", &ZU_SceneManager::m_SkipAdGM);
  r.add<SoundManager>("SoundManager").field("effectsSource", &SoundManager::effectsSource);
}

}  // namespace tw
