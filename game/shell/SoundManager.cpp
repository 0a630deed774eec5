/*
 * Keeps the sound switch in step across the stored SOUND_ON value, isSoundOn and the listener's
 * pause flag, and plays music through one shared source. Start copies the scene's clips into
 * static fields so that the static play call needs no instance.
 */
#include "game/shell/SoundManager.hpp"

#include "engine/audio/AudioListener.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/prefs/PlayerPrefs.hpp"
#include "engine/ui/Image.hpp"

namespace tw {

void SoundManager::resetStatics() {
  m_MusicStatic = nullptr;
  m_SoundFX_AS = nullptr;
  m_LevelCompleteClipStatic = nullptr;
  m_JumpClipStatic = nullptr;
  m_CoinCollectClipStatic = nullptr;
  m_FeverObjectCollectClipStatic = nullptr;
  m_FruitSplashObjectCollectClipStatic = nullptr;
  m_DestroyObjectCollectClipStatic = nullptr;
  m_HitClipStatic = nullptr;
  isSoundOn = false;
  // The switch also lives in the listener; resetting only this class would leave the pause flag as
  // showSwitch last set it.
  AudioListener::resetStatics();
}

SoundManager::SoundManager() {
  invokable("toggleSound", [this] { toggleSound(); });
}

void SoundManager::Start() {
  m_SoundFX_AS = gameObject()->GetComponent<AudioSource>();
  if (AudioSource* fx = m_SoundFX_AS.get()) fx->volume = 0.25f;
  m_MusicStatic = m_MusicClip;
  m_LevelCompleteClipStatic = m_LevelCompleteClip;
  m_JumpClipStatic = m_JumpClip;
  m_CoinCollectClipStatic = m_CoinCollectClip;
  m_FeverObjectCollectClipStatic = m_FeverObjectCollectClip;
  m_FruitSplashObjectCollectClipStatic = m_FruitSplashObjectCollectClip;
  m_DestroyObjectCollectClipStatic = m_DestroyObjectCollectClip;
  m_HitClipStatic = m_HitClip;
  // With nothing stored the default 0 counts as on, so a first run has sound.
  showSwitch(PlayerPrefs::GetInt("SOUND_ON", 0) == 0);
}

void SoundManager::toggleSound() {
  // With 1 stored, wasOff is true: the switch goes on and 0 is written back.
  const bool wasOff = PlayerPrefs::GetInt("SOUND_ON", 0) != 0;
  showSwitch(wasOff);
  PlayerPrefs::SetInt("SOUND_ON", wasOff ? 0 : 1);
}

// A user who turns sound off expects silence: the switch mutes every source through the listener.
void SoundManager::showSwitch(bool on) {
  isSoundOn = on;
  AudioListener::pause = !on;
  if (Button* b = m_Sound.get())
    if (auto* img = b->gameObject()->GetComponent<Image>()) img->sprite = on ? m_SoundOn : m_SoundOff;
}

void SoundManager::playMusicClip() {
  if (!isSoundOn) return;
  AudioSource& fx = *m_SoundFX_AS;
  fx.clip = m_MusicStatic;
  fx.loop = false;
  fx.Play();
}

}  // namespace tw
