/*
 * Takes clips by name from an asset store, checks what was loaded, and plays one through a source
 * until the mixer has no voices left. Both tests register the content components before they build
 * a world and load from it. Playback is consumed on SDL's own thread, so the second test sets the
 * driver before open() and then waits on the voice count in real time.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <thread>

#include "engine/audio/AudioMixer.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/content/AssetStore.hpp"
#include "engine/content/ContentComponents.hpp"

namespace tw::test {
namespace {

TEST(AudioClipFile, AWavBecomesMonoSamplesWithItsLength) {
  registerContentComponents();
  World world;
  auto& assets = world.addModule<AssetStore>(world, TW_ASSETS_DIR);
  auto* laser = assets.load<AudioClip>("sounds/laser");
  ASSERT_NE(laser, nullptr);
  EXPECT_NEAR(laser->length, 0.25f, 0.01f);
  ASSERT_TRUE(laser->samples);
  // Rounded, because the length in seconds is a float and its product with the frequency may fall
  // just beside a whole number.
  EXPECT_EQ(laser->samples->size(), static_cast<std::size_t>(std::lround(laser->length * AudioClip::kFrequency)));
  float peak = 0.0f;
  for (float s : *laser->samples) peak = std::max(peak, std::abs(s));
  EXPECT_GT(peak, 0.1f);  // not silence
  EXPECT_LE(peak, 1.0f);
  // A clip described by its length alone still loads, silent.
  auto* effects = assets.load<AudioClip>("sounds/effects");
  // Without samples the length cannot be derived from the sound, so it comes from the description.
  EXPECT_FLOAT_EQ(effects->length, 1.5f);
  EXPECT_FALSE(effects->samples);
}

TEST(AudioMixerPlayback, APlayedClipIsMixedUntilItsEndOnTheOutputThread) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);  // SDL's silent device still pulls samples on its thread
  registerContentComponents();
  World world;
  auto& assets = world.addModule<AssetStore>(world, TW_ASSETS_DIR);
  auto& mixer = world.addModule<AudioMixer>();
  const std::string why = mixer.open();
  // open() returns the reason for a failure and an empty string on success, so a machine without
  // audio skips the test.
  if (!why.empty()) GTEST_SKIP() << "no SDL audio: " << why;
  GameObject* go = world.CreateGameObject("Speaker");
  auto* source = go->AddComponent<AudioSource>();
  source->clip = assets.load<AudioClip>("sounds/bump");
  source->mute = true;
  source->Play();
  EXPECT_EQ(mixer.voiceCount(), 0);  // muted: nothing is sent
  source->mute = false;
  source->Play();
  // Both plays of the one clip sound together, so the count is two.
  source->Play();
  EXPECT_EQ(mixer.voiceCount(), 2);
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  // Stops at the last voice or after ten seconds; the check after the loop tells which it was.
  while (mixer.voiceCount() > 0 && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_EQ(mixer.voiceCount(), 0);
}

}  // namespace
}  // namespace tw::test
