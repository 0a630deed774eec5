#pragma once

#include <string>
#include <vector>

#include "engine/audio/AudioClip.hpp"
#include "engine/core/Component.hpp"
#include "engine/math/Vector3.hpp"

namespace tw {

// Plays short clips from a numbered list on a pool of "Clip" children, each with one audio
// source: a play takes a free source and frees it again when the clip's length has passed.
class AudioManager : public Component {
 public:
  // One playable clip; the name is a label for whoever edits the scene.
  struct Sound {
    std::string name;
    Ref<AudioClip> clip;
  };

  static inline Ref<AudioManager> instance;
  static void resetStatics() { instance = nullptr; }

  int poolSize = 0;
  std::vector<Ref<GameObject>> audioPool;
  std::vector<Sound> sounds;

  void Awake() override { instance = this; }
  void Start() override;

  // Plays sounds[index] once. The position is accepted and not used: the sources play where the
  // pool hangs.
  void PlayClip(int index, const Vector3& position);

 private:
  GameObject* OneShotObject();
  GameObject* makeClipObject();
  Coroutine BackToPool(Ref<GameObject> go, float length);
};

}  // namespace tw
