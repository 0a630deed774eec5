/*
 * Free and busy sources are told apart by one thing, whether their object is active. PlayClip
 * takes an object by activating it and starts a timed coroutine that deactivates it again. The
 * pool is filled at Start and grows whenever all its objects are busy.
 */
#include "game/kits/AudioManager.hpp"

#include "engine/audio/AudioSource.hpp"
#include "engine/core/World.hpp"

namespace tw {

void AudioManager::Start() {
  for (int i = 0; i < poolSize; ++i) {
    GameObject* go = makeClipObject();
    // New objects come out active, which would count as busy.
    go->SetActive(false);
  }
}

GameObject* AudioManager::makeClipObject() {
  GameObject* go = world().CreateGameObject("Clip");
  go->AddComponent<AudioSource>();
  go->transform()->SetParent(transform(), true);
  audioPool.emplace_back(go);
  return go;
}

GameObject* AudioManager::OneShotObject() {
  for (const Ref<GameObject>& r : audioPool)
    if (GameObject* go = r.get(); go && !go->activeInHierarchy()) {
      go->SetActive(true);
      return go;
    }
  // The new object is already active, so it is returned as taken.
  return makeClipObject();
}

void AudioManager::PlayClip(int index, const Vector3& position) {
  (void)position;
  // Checked before a source is taken, so that a bad index cannot leave one busy for good.
  if (index < 0 || index >= static_cast<int>(sounds.size()))
    throw IndexOutOfRangeException("Index was outside the bounds of the array: sounds[" + std::to_string(index) +
                                   "] of " + std::to_string(sounds.size()));
  // Resolved before a source is taken, for the same reason as the index check.
  AudioClip* clip = sounds[static_cast<std::size_t>(index)].clip.require();
  GameObject* go = OneShotObject();
  auto* source = go->GetComponent<AudioSource>();
  source->clip = clip;
  source->Play();
  StartCoroutine(BackToPool(go, clip->length));
}

Coroutine AudioManager::BackToPool(Ref<GameObject> go, float length) {
  co_await seconds(length);
  // The reference is tested again because the object may be gone after the wait.
  if (GameObject* g = go.get()) g->SetActive(false);
}

}  // namespace tw
