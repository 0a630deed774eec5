/*
 * Describes particle, animation, line and audio component types to the shared ComponentRegistry
 * and gives AssetStore a loader for AudioClip. Each field call ties a content-file key to a member
 * pointer, from which the builder makes the load, copy and remap functions. A member left out of
 * these lists is therefore neither read from files through the registry nor carried over by its
 * copies. Registration has to come before the first content file that names these types.
 */
#include "engine/content/ContentComponents.hpp"

#include "engine/anim/Animator.hpp"
#include "engine/anim/LineRenderer.hpp"
#include "engine/anim/ParticleSystem.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/content/AssetJson.hpp"
#include "engine/content/AssetStore.hpp"
#include "engine/content/ComponentRegistry.hpp"
#include "engine/content/ContentError.hpp"

namespace tw {

void registerContentComponents() {
  auto& r = ComponentRegistry::instance();
  r.add<ParticleSystem>("ParticleSystem")
      .field("playOnAwake", &ParticleSystem::playOnAwake)
      .field("burstCount", &ParticleSystem::burstCount)
      .field("startSpeed", &ParticleSystem::startSpeed)
      .field("startLifetime", &ParticleSystem::startLifetime)
      .field("startSize", &ParticleSystem::startSize)
      .field("gravityModifier", &ParticleSystem::gravityModifier)
      .field("startColor", &ParticleSystem::startColor);
  r.add<Animator>("Animator")
      .field("speed", &Animator::speed)
      .field("bobHeight", &Animator::bobHeight)
      .field("swingDegrees", &Animator::swingDegrees)
      .field("swingAxis", &Animator::swingAxis)
      .field("cycleSeconds", &Animator::cycleSeconds)
      .field("speedParameter", &Animator::speedParameter)
      .field("moveParameter", &Animator::moveParameter)
      .field("holdParameter", &Animator::holdParameter)
      .field("moveSpeed", &Animator::moveSpeed);
  r.add<LineRenderer>("LineRenderer")
      .field("positions", &LineRenderer::positions)
      .field("width", &LineRenderer::width)
      .field("color", &LineRenderer::color);
  r.add<AudioSource>("AudioSource")
      .field("clip", &AudioSource::clip)
      .field("volume", &AudioSource::volume)
      .field("loop", &AudioSource::loop)
      .field("playOnAwake", &AudioSource::playOnAwake)
      .field("mute", &AudioSource::mute);

  // A sound file, or {"length": seconds} for a silent clip.
  AssetStore::registerLoader(typeid(AudioClip), {".wav", ".json"}, [](const std::filesystem::path& file, AssetStore&) {
    // extension() keeps the dot and the letter case, so a file with another ending, ".WAV"
    // included, is read as JSON.
    if (file.extension() == ".wav") {
      try {
        return std::unique_ptr<Object>(AudioClip::fromWav(file));
      } catch (const std::runtime_error& e) {
        // With object and field empty, the message becomes the path, a colon and the reason from
        // the WAV reader.
        throw ContentError(file.string(), "", "", e.what());
      }
    }
    const auto j = readJsonAsset(file);
    auto c = std::make_unique<AudioClip>();
    c->length = assetField<float>(j, "length", 0.0f, file);
    // Zero passes as an empty clip; -1.5 is refused with "field 'length'" in the message.
    if (c->length < 0) throw ContentError(file.string(), "", "length", "a length of 0 seconds or more");
    return std::unique_ptr<Object>(std::move(c));
  });
}

}  // namespace tw
