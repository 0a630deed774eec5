/*
 * Sums the playing clips into one mono float stream for SDL. The caller's thread adds voices
 * through play, while SDL's audio thread calls fill, whose mix advances the voices and drops
 * finished ones; mu_ guards the list they share. A clip given before open has succeeded is
 * dropped, not kept for later.
 */
#include "engine/audio/AudioMixer.hpp"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "engine/sdl/Sdl.hpp"

namespace tw {

namespace {
constexpr std::size_t kMaxVoices = 32;  // a burst beyond this drops the oldest sounds

// Whether a desktop Linux machine has anything to play on. Without a sound card or a sound
// server SDL's probing only fills the terminal with the ALSA library's complaints.
bool soundOutputLikely() {
#if defined(__linux__) && !defined(__ANDROID__)
  // A driver named in the environment skips the search below and leaves the decision to SDL.
  const char* asked = std::getenv("SDL_AUDIODRIVER");
  if (asked && *asked) return true;
  // With an error code, exists returns false on a path it cannot examine instead of throwing.
  std::error_code ec;
  if (std::filesystem::exists("/dev/snd", ec)) return true;
  if (const char* pulse = std::getenv("PULSE_SERVER"); pulse && *pulse) return true;
  if (const char* run = std::getenv("XDG_RUNTIME_DIR"); run && *run) {
    const std::filesystem::path dir(run);
    return std::filesystem::exists(dir / "pulse" / "native", ec) || std::filesystem::exists(dir / "pipewire-0", ec);
  }
  return false;
#else
  return true;
#endif
}
}  // namespace

AudioMixer::~AudioMixer() {
  // The device closes first, because its callback uses this object's voices and mutex.
  if (device_) sdl().api()->SDL_CloseAudioDevice(device_);
  if (subsystem_) sdl().api()->SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::string AudioMixer::open() {
  if (device_) return {};
  if (!soundOutputLikely()) return "no sound card or sound server";
  const Sdl* sdl = tw::sdl().api();
  if (!sdl) return "SDL cannot be opened: " + tw::sdl().error();
  // After a failed device open, a second call reuses the running subsystem, so the destructor's
  // one quit still balances one init.
  if (!subsystem_) {
    if (sdl->SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return sdl->SDL_GetError();
    subsystem_ = true;
  }
  SDL_AudioSpec want{};
  want.freq = AudioClip::kFrequency;
  want.format = AUDIO_F32SYS;
  want.channels = 1;
  want.samples = 1024;
  want.callback = &AudioMixer::fill;
  want.userdata = this;
  SDL_AudioSpec got{};
  device_ = sdl->SDL_OpenAudioDevice(nullptr, 0, &want, &got, 0);  // SDL converts to the device's format
  if (!device_) return sdl->SDL_GetError();
  // SDL opens a device paused; this starts the callbacks.
  sdl->SDL_PauseAudioDevice(device_, 0);
  return {};
}

void AudioMixer::play(const AudioClip& clip, float volume) {
  if (!device_ || !clip.samples || clip.samples->empty()) return;
  std::lock_guard<std::mutex> hold(mu_);
  // Voices are appended, so the front one is the oldest.
  if (voices_.size() >= kMaxVoices) voices_.erase(voices_.begin());
  voices_.push_back({clip.samples, 0, std::clamp(volume, 0.0f, 1.0f)});
}

int AudioMixer::voiceCount() {
  std::lock_guard<std::mutex> hold(mu_);
  return static_cast<int>(voices_.size());
}

void AudioMixer::fill(void* self, Uint8* stream, int len) {
  static_cast<AudioMixer*>(self)->mix(reinterpret_cast<float*>(stream), static_cast<std::size_t>(len) / sizeof(float));
}

void AudioMixer::mix(float* out, std::size_t frames) {
  // Voices are added to the buffer, so it must start as silence.
  std::fill(out, out + frames, 0.0f);
  std::lock_guard<std::mutex> hold(mu_);
  for (Voice& v : voices_) {
    const std::vector<float>& s = *v.samples;
    // With 1024 frames asked and 300 samples left, a voice adds 300 and the rest stays as it was.
    const std::size_t n = std::min(frames, s.size() - v.next);
    for (std::size_t i = 0; i < n; ++i) out[i] += s[v.next + i] * v.volume;
    v.next += n;
  }
  std::erase_if(voices_, [](const Voice& v) { return v.next >= v.samples->size(); });
  // Clamping waits for the full sum: voices at 0.8 and 0.7 make 1.5, sent as 1.
  for (std::size_t i = 0; i < frames; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

}  // namespace tw
