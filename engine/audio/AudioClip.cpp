/*
 * Reads a WAV file through SDL and turns it into the mono floats a clip holds. SDL decodes into a
 * buffer of its own, which is copied to a working buffer, converted there and copied again into
 * the clip's shared samples.
 */
#include "engine/audio/AudioClip.hpp"

#include <cstring>
#include <stdexcept>

#include "engine/sdl/Sdl.hpp"

namespace tw {

std::unique_ptr<AudioClip> AudioClip::fromWav(const std::filesystem::path& file) {
  const Sdl* sdl = tw::sdl().api();
  if (!sdl) throw std::runtime_error("SDL, to read WAV files: " + tw::sdl().error());
  SDL_AudioSpec wavFormat;
  Uint8* raw = nullptr;
  Uint32 bytes = 0;
  // The 1 makes SDL close the file stream itself.
  if (!sdl->SDL_LoadWAV_RW(sdl->SDL_RWFromFile(file.string().c_str(), "rb"), 1, &wavFormat, &raw, &bytes))
    throw std::runtime_error(std::string("a readable WAV file: ") + sdl->SDL_GetError());
  SDL_AudioCVT cvt;
  if (sdl->SDL_BuildAudioCVT(&cvt, wavFormat.format, wavFormat.channels, wavFormat.freq, AUDIO_F32SYS, 1, kFrequency) <
      0) {
    sdl->SDL_FreeWAV(raw);
    throw std::runtime_error(std::string("a WAV file SDL can convert: ") + sdl->SDL_GetError());
  }
  // Conversion works in place and may grow the data on the way, so SDL needs len_mult times the
  // input size.
  std::vector<Uint8> buf(static_cast<std::size_t>(bytes) * static_cast<std::size_t>(cvt.len_mult));
  std::memcpy(buf.data(), raw, bytes);
  sdl->SDL_FreeWAV(raw);
  cvt.buf = buf.data();
  cvt.len = static_cast<int>(bytes);
  if (cvt.needed && sdl->SDL_ConvertAudio(&cvt) < 0)
    throw std::runtime_error(std::string("a WAV file: ") + sdl->SDL_GetError());
  // len_cvt is the size after conversion; without one, the input size stands.
  const int outBytes = cvt.needed ? cvt.len_cvt : static_cast<int>(bytes);
  auto samples = std::make_shared<std::vector<float>>(static_cast<std::size_t>(outBytes) / sizeof(float));
  std::memcpy(samples->data(), buf.data(), samples->size() * sizeof(float));
  auto clip = std::make_unique<AudioClip>(file.stem().string(), static_cast<float>(samples->size()) / kFrequency);
  clip->samples = std::move(samples);
  return clip;
}

}  // namespace tw
