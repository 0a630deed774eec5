/*
 * Describes AudioSource's fields to the registry and teaches the asset store to make an AudioClip
 * from a file. Registration only stores the loader; it runs when a clip's path is first asked for.
 * Wav failures and negative lengths leave it as ContentErrors that name the file.
 */
#include "engine/audio/AudioClip.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/catalog/EngineComponents.hpp"
#include "engine/content/AssetJson.hpp"
#include "engine/content/AssetStore.hpp"
#include "engine/content/ComponentRegistry.hpp"
#include "engine/content/ContentError.hpp"

namespace tw {

void registerAudioComponents(ComponentRegistry& r) {
  r.add<AudioSource>("AudioSource")
      .field("clip", &AudioSource::clip)
      .field("volume", &AudioSource::volume)
      .field("loop", &AudioSource::loop)
      .field("playOnAwake", &AudioSource::playOnAwake)
      .field("mute", &AudioSource::mute);

  // A sound file, or {"length": seconds} for a silent clip.
  AssetStore::registerLoader(typeid(AudioClip), {".wav", ".json"}, [](const std::filesystem::path& file, AssetStore&) {
    // The store tries .wav first, so where boom.wav and boom.json both exist, the sound file wins.
    if (file.extension() == ".wav") {
      try {
        return std::unique_ptr<Object>(AudioClip::fromWav(file));
      } catch (const std::runtime_error& e) {
        throw ContentError(file.string(), "", "", e.what());
      }
    }
    const auto j = readJsonAsset(file);
    auto c = std::make_unique<AudioClip>();
    c->length = assetField<float>(j, "length", 0.0f, file);
    if (c->length < 0) throw ContentError(file.string(), "", "length", "a length of 0 seconds or more");
    return std::unique_ptr<Object>(std::move(c));
  });
}

}  // namespace tw
