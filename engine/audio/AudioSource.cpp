/*
 * Keeps a source's playing state by world time and passes the sound to the mixer if the world has
 * one.
 */
#include "engine/audio/AudioSource.hpp"

#include "engine/audio/AudioListener.hpp"
#include "engine/audio/AudioMixer.hpp"
#include "engine/core/World.hpp"

namespace tw {

void AudioSource::Play() {
  playing_ = true;
  startedAt_ = world().time().time;
  // The start is already recorded, so a muted source still counts as playing.
  if (mute) return;
  if (const AudioClip* c = clip.get())
    if (AudioMixer* mixer = world().module<AudioMixer>()) mixer->play(*c, volume);
}

bool AudioSource::isPlaying() const {
  if (!playing_) return false;
  if (loop) return true;
  const AudioClip* c = clip.get();
  if (!c) return false;
  // A 2-second clip started at 10 stops counting at 12.
  return world().time().time - startedAt_ < c->length;
}

bool AudioSource::isAudible() const { return isPlaying() && !mute && !AudioListener::pause; }

}  // namespace tw
