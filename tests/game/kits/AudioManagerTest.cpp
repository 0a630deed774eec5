/*
 * Checks how the audio manager lends out pooled clip objects. Playing a clip activates a free
 * object or adds one when none is free, and the object goes inactive again once the clip's length
 * has passed in scaled game time. The fixture builds managers with one unusable and one usable
 * sound, and resets the shared static state around each test.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioSource.hpp"
#include "engine/core/Time.hpp"
#include "game/kits/AudioManager.hpp"
#include "tests/game/kits/KitWorld.hpp"

namespace tw::test {
namespace {

class AudioManagerTest : public KitWorldTest {
 protected:
  AudioManagerTest() { AudioManager::resetStatics(); }
  ~AudioManagerTest() override { AudioManager::resetStatics(); }

  // Sound 0 has no clip and sound 1 is a beep of the given length. The fixture keeps the clips
  // alive, because the sound entries take plain pointers to them.
  AudioManager* manager(int poolSize, float clipLength = 0.5f) {
    clips.push_back(std::make_unique<AudioClip>("beep", clipLength));
    GameObject* go = world->CreateGameObject("Audio");
    auto* m = go->AddComponent<AudioManager>();
    m->poolSize = poolSize;
    m->sounds = {{"none", nullptr}, {"beep", clips.back().get()}};
    frame();  // its Start makes the pool
    return m;
  }
  static int busy(const AudioManager& m) {
    int n = 0;
    for (const auto& r : m.audioPool) n += r->activeInHierarchy() ? 1 : 0;
    return n;
  }
  std::vector<std::unique_ptr<AudioClip>> clips;
};

TEST_F(AudioManagerTest, PlaysBeyondThePoolAddClipObjectsThatAreAllFreedAfterTheClip) {
  AudioManager* m = manager(2);
  ASSERT_EQ(m->audioPool.size(), 2u);
  for (const auto& r : m->audioPool) {
    EXPECT_EQ(r->name(), "Clip");
    EXPECT_EQ(r->transform()->parent(), m->transform());
    EXPECT_NE(r->GetComponent<AudioSource>(), nullptr);
  }
  EXPECT_EQ(busy(*m), 0);
  // Three plays overlap on a pool of two, so the third has to add an object.
  for (int i = 0; i < 3; ++i) {
    m->PlayClip(1, Vector3{1, 2, 3});
    frame();
  }
  EXPECT_EQ(m->audioPool.size(), 3u);
  EXPECT_EQ(busy(*m), 3);
  EXPECT_EQ(m->audioPool[2]->GetComponent<AudioSource>()->clip.get(), clips.back().get());
  EXPECT_TRUE(m->audioPool[2]->GetComponent<AudioSource>()->isPlaying());
  seconds(0.5f);
  EXPECT_EQ(busy(*m), 0);
  // A free source is taken again before the pool grows.
  m->PlayClip(1, Vector3{});
  EXPECT_EQ(m->audioPool.size(), 3u);
  EXPECT_TRUE(m->audioPool[0]->activeInHierarchy());
}

TEST_F(AudioManagerTest, TheReturnFollowsScaledTime) {
  AudioManager* m = manager(1, 0.5f);
  Time::setTimeScale(0.5f);
  m->PlayClip(1, Vector3{});
  seconds(0.9f);  // 0.45 s of game time
  EXPECT_EQ(busy(*m), 1);
  // In total 1.1 s have passed, which is 0.55 s of game time and beyond the clip's 0.5 s.
  seconds(0.2f);
  EXPECT_EQ(busy(*m), 0);
}

TEST_F(AudioManagerTest, TheLastManagerToWakeIsTheInstanceAndBadClipsTakeNoSource) {
  AudioManager* first = manager(1);
  AudioManager* second = manager(0);
  EXPECT_EQ(AudioManager::instance.get(), second);
  // With two sounds the valid positions are 0 and 1. Position 0 is in range but has no clip, hence
  // the different exception below.
  EXPECT_THROW(first->PlayClip(2, Vector3{}), IndexOutOfRangeException);
  EXPECT_THROW(first->PlayClip(-1, Vector3{}), IndexOutOfRangeException);
  EXPECT_THROW(first->PlayClip(0, Vector3{}), MissingReferenceException);
  EXPECT_EQ(busy(*first), 0);
  EXPECT_TRUE(second->audioPool.empty());
}

}  // namespace
}  // namespace tw::test
