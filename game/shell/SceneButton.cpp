#include "game/shell/SceneButton.hpp"

#include "engine/content/AssetStore.hpp"
#include "engine/content/SceneLoader.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/World.hpp"

namespace tw {

SceneButton::SceneButton() {
  invokable("LoadScene", [this] { LoadScene(); });
}

void SceneButton::LoadScene() {
  // Only plain names: the button picks one of the app's own scenes.
  if (sceneName.empty() || sceneName.find_first_of("/\\.") != std::string::npos) {
    Debug::LogWarning("SceneButton: no scene named '" + sceneName + "'");
    return;
  }
  World& w = world();
  const std::filesystem::path file = assetsOf(w).root() / "scenes" / (sceneName + ".json");
  Debug::Log("Loading scene " + sceneName);
  // Not from inside the click: the frame's loops still walk this scene's objects.
  w.post([&w, file] {
    try {
      loadScene(w, file);
    } catch (const std::exception& e) {
      Debug::LogError(std::string("SceneButton: ") + e.what());
    }
  });
}

}  // namespace tw
