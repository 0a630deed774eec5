/*
 * Follows a sound from a WAV file to the output device: the file becomes float samples, and a
 * source hands its clip to the mixer, which counts the voices still sounding. The playback test
 * depends on its order, with the driver chosen before the mixer opens and the clip set before
 * Play. Voices end on the output thread, so the test polls the count instead of stepping frames.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <thread>

#include "engine/audio/AudioClip.hpp"
#include "engine/audio/AudioMixer.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/core/World.hpp"

namespace tw::test {
namespace {

const std::filesystem::path kSounds = std::filesystem::path(TW_ASSETS_DIR) / "sounds";

TEST(AudioClipFile, AWavBecomesMonoSamplesWithItsLength) {
  const auto laser = AudioClip::fromWav(kSounds / "laser.wav");
  EXPECT_NEAR(laser->length, 0.25f, 0.01f);
  ASSERT_TRUE(laser->samples);
  // One value per instant: a stereo buffer of the same length would hold twice as many.
  EXPECT_EQ(laser->samples->size(), static_cast<std::size_t>(std::lround(laser->length * AudioClip::kFrequency)));
  // The largest magnitude also checks the scaling, as raw integer samples would pass far beyond 1.
  float peak = 0.0f;
  for (float s : *laser->samples) peak = std::max(peak, std::abs(s));
  EXPECT_GT(peak, 0.1f);  // not silence
  EXPECT_LE(peak, 1.0f);
  // A file that is no sound is refused, not read as one.
  EXPECT_THROW((void)AudioClip::fromWav(kSounds / "effects.json"), std::runtime_error);
}

TEST(AudioMixerPlayback, APlayedClipIsMixedUntilItsEndOnTheOutputThread) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);  // SDL's silent device still pulls samples on its thread
  World world;
  auto& mixer = world.addModule<AudioMixer>();
  const std::string why = mixer.open();
  if (!why.empty()) GTEST_SKIP() << "no SDL audio: " << why;
  const auto bump = AudioClip::fromWav(kSounds / "bump.wav");
  GameObject* go = world.CreateGameObject("Speaker");
  auto* source = go->AddComponent<AudioSource>();
  source->clip = bump.get();
  source->mute = true;
  source->Play();
  EXPECT_EQ(mixer.voiceCount(), 0);  // muted: nothing is sent
  source->mute = false;
  source->Play();
  // A second Play adds a voice beside the first and does not restart it, hence two.
  source->Play();
  EXPECT_EQ(mixer.voiceCount(), 2);
  // The deadline turns a voice that never ends into a failed check below, not a test that hangs.
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (mixer.voiceCount() > 0 && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_EQ(mixer.voiceCount(), 0);
}

}  // namespace
}  // namespace tw::test
