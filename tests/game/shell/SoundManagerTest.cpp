/*
 * Checks how the stored SOUND_ON value becomes the static on/off flag, the button's sprite and the
 * global listener pause, and how toggling writes it back. Each test calls build, which stores the
 * preference before it wires a manager to its button, clips and source. The flag, clips and source
 * are static, so statics are reset around each test.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioListener.hpp"
#include "engine/core/World.hpp"
#include "engine/prefs/PlayerPrefs.hpp"
#include "engine/ui/Image.hpp"
#include "game/GameStatics.hpp"
#include "game/shell/SoundManager.hpp"

namespace tw {
namespace {

class SoundSwitch : public ::testing::Test {
 protected:
  void SetUp() override { resetGameStatics(); }
  void TearDown() override { resetGameStatics(); }

  // A manager with its effects source, clips, sprites and button; started.
  void build(std::optional<int> stored) {
    if (stored) PlayerPrefs::SetInt("SOUND_ON", *stored);
    GameObject* button = world.CreateGameObject("SoundButton");
    image = button->AddComponent<Image>();
    GameObject* go = world.CreateGameObject("SoundManager");
    fx = go->AddComponent<AudioSource>();
    sm = go->AddComponent<SoundManager>();
    sm->m_Sound = button->AddComponent<Button>();
    sm->m_SoundOn = &on;
    sm->m_SoundOff = &off;
    sm->m_MusicClip = &music;
    sm->m_HitClip = &hit;
    // The first frame runs the manager's start-up, which needs the fields set above.
    world.step(1.0f / 60.0f);
  }

  World world;
  Sprite on{"on"}, off{"off"};
  AudioClip music{"music", 30.0f}, hit{"hit", 0.3f}, other{"other", 2.0f};
  Image* image = nullptr;
  AudioSource* fx = nullptr;
  SoundManager* sm = nullptr;
};

TEST_F(SoundSwitch, TheStoredValueSetsTheSwitchAndItsImage) {
  // The stored number is inverted: 0 or no value means on, while 1 and 7 mean off.
  struct Case {
    std::optional<int> stored;
    bool soundOn;
  } cases[] = {{std::nullopt, true}, {0, true}, {1, false}, {7, false}};
  for (auto c : cases) {
    SCOPED_TRACE(c.stored.value_or(-1));
    // Preferences outlast a round, so the key is removed to make the nullopt case a truly absent
    // key.
    PlayerPrefs::DeleteKey("SOUND_ON");
    build(c.stored);
    EXPECT_EQ(SoundManager::isSoundOn, c.soundOn);
    EXPECT_EQ(image->sprite.get(), c.soundOn ? &on : &off);
    EXPECT_EQ(AudioListener::pause, !c.soundOn);
    world.unloadScene();
  }
}

TEST_F(SoundSwitch, SetUpTakesTheSourceAndTheClips) {
  build(std::nullopt);
  EXPECT_EQ(SoundManager::m_SoundFX_AS.get(), fx);
  EXPECT_FLOAT_EQ(fx->volume, 0.25f);
  EXPECT_EQ(SoundManager::m_MusicStatic.get(), &music);
  EXPECT_EQ(SoundManager::m_HitClipStatic.get(), &hit);
}

TEST_F(SoundSwitch, TogglingFromSevenStoresZeroAndTwiceReturns) {
  build(7);
  // Any off value is normalised: from 7 the toggle writes 0, and the next one writes 1, not 7.
  sm->toggleSound();
  EXPECT_TRUE(SoundManager::isSoundOn);
  EXPECT_EQ(PlayerPrefs::GetInt("SOUND_ON", -1), 0);
  EXPECT_EQ(image->sprite.get(), &on);
  sm->toggleSound();
  EXPECT_FALSE(SoundManager::isSoundOn);
  EXPECT_EQ(PlayerPrefs::GetInt("SOUND_ON", -1), 1);
  EXPECT_EQ(image->sprite.get(), &off);
}

TEST_F(SoundSwitch, MusicPlaysOnlyWhileOnAndOffSilencesEverySource) {
  build(1);
  // A different clip makes an ignored call visible, since playing music would replace it.
  fx->clip = &hit;
  SoundManager::playMusicClip();
  EXPECT_EQ(fx->clip.get(), &hit);
  EXPECT_FALSE(fx->isPlaying());

  AudioSource* pooled = world.CreateGameObject("Pooled")->AddComponent<AudioSource>();
  pooled->clip = &other;
  pooled->Play();
  EXPECT_TRUE(pooled->isPlaying());
  // Off pauses the listener, not the sources, so this one is heard again later without a second
  // Play.
  EXPECT_FALSE(pooled->isAudible());

  sm->toggleSound();
  EXPECT_TRUE(pooled->isAudible());
  SoundManager::playMusicClip();
  EXPECT_EQ(fx->clip.get(), &music);
  EXPECT_FALSE(fx->loop);
  EXPECT_TRUE(fx->isAudible());
}

}  // namespace
}  // namespace tw
