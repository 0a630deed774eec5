#pragma once

#include "engine/audio/AudioClip.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/core/Component.hpp"
#include "engine/render/Sprite.hpp"
#include "engine/ui/Button.hpp"

namespace tw {

// The app's sound clips, the shared effects source and the persisted sound switch with its
// button image. Stored SOUND_ON reads inverted: 0 is on, anything else off.
class SoundManager : public Component {
 public:
  // --- scene fields, in declaration order
  Ref<AudioClip> m_MusicClip;
  Ref<AudioClip> m_LevelCompleteClip;
  Ref<AudioClip> m_JumpClip;
  Ref<AudioClip> m_CoinCollectClip;
  Ref<AudioClip> m_FeverObjectCollectClip;
  Ref<AudioClip> m_FruitSplashObjectCollectClip;
  Ref<AudioClip> m_DestroyObjectCollectClip;
  Ref<AudioClip> m_HitClip;
  Ref<Sprite> m_SoundOn;
  Ref<Sprite> m_SoundOff;
  Ref<Button> m_Sound;

  // --- class-wide fields, in declaration order
  static inline Ref<AudioClip> m_MusicStatic;
  static inline Ref<AudioSource> m_SoundFX_AS;
  static inline Ref<AudioClip> m_LevelCompleteClipStatic;
  static inline Ref<AudioClip> m_JumpClipStatic;
  static inline Ref<AudioClip> m_CoinCollectClipStatic;
  static inline Ref<AudioClip> m_FeverObjectCollectClipStatic;
  static inline Ref<AudioClip> m_FruitSplashObjectCollectClipStatic;
  static inline Ref<AudioClip> m_DestroyObjectCollectClipStatic;
  static inline Ref<AudioClip> m_HitClipStatic;
  static inline bool isSoundOn = false;
  static void resetStatics();

  SoundManager();
  void Start() override;
  void toggleSound();

  static void playMusicClip();
  // Empty by design.
  static void playLevelCompleteClip() {}
  static void playCoinCollectClip() {}
  static void playHitClip() {}
  static void playFeverObjectCollectClip() {}
  static void playJumpClip() {}
  static void playFruitSplashClip() {}
  static void playDestroyObjectCollectClip() {}
  static void playWaterSplashObjectCollectClip() {}

 private:
  void showSwitch(bool on);
};

}  // namespace tw
