/*
 * Registers the engine's component types, render and UI ones through their own functions, and the
 * loaders for Material and AudioClip. The loaders parse a file with readJsonAsset and take single
 * values from it with assetField, which uses the same FieldCodec readers as scene fields. Errors
 * on the way end up as ContentError, so that they name the file.
 */
#include "engine/content/EngineComponents.hpp"

#include <fstream>

#include "engine/anim/Animator.hpp"
#include "engine/anim/LineRenderer.hpp"
#include "engine/anim/ParticleSystem.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/content/AssetStore.hpp"
#include "engine/content/ComponentRegistry.hpp"
#include "engine/content/ContentError.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/RenderComponents.hpp"
#include "engine/ui/UiComponents.hpp"

namespace tw {

namespace {

nlohmann::json readJsonAsset(const std::filesystem::path& file) {
  std::ifstream in(file);
  try {
    // The flags turn on exceptions and let the file contain comments. A file that cannot be opened
    // reads as empty input, which fails to parse and lands in the catch.
    return nlohmann::json::parse(in, nullptr, true, true);
  } catch (const nlohmann::json::exception& e) {
    throw ContentError(file.string(), "", "", std::string("valid JSON: ") + e.what());
  }
}

// Stands in for a scene's context when a codec reads an asset value, since an asset has no object
// tree to look names up in.
class NoObjects final : public LoadContext {
 public:
  explicit NoObjects(std::string file) : file_(std::move(file)) {}
  // Null is the interface's answer for no such object; the reference codec turns it into a
  // FieldError. The two lookups below must throw instead.
  GameObject* objectAt(std::string_view) override { return nullptr; }
  GameObject* templateAt(std::string_view) override { throw FieldError{"no template references in an asset"}; }
  Object* assetAt(const std::type_info&, std::string_view) override { throw FieldError{"no asset references here"}; }

 private:
  std::string file_;
};

template <class V>
V assetField(const nlohmann::json& j, const char* key, V def, const std::filesystem::path& file) {
  // The test has to come first, because operator[] on a const JSON object must not be given a
  // missing key. A root that is not an object contains no key, so it gives the default too.
  if (!j.contains(key)) return def;
  NoObjects ctx(file.string());
  try {
    FieldCodec<V>::load(def, j[key], ctx);
  } catch (const FieldError& e) {
    // For {"length": "two"} the message ends in "field 'length': a number, not a string".
    throw ContentError(file.string(), "", key, e.expected);
  }
  return def;
}

}  // namespace

void registerEngineComponents() {
  auto& r = ComponentRegistry::instance();
  registerRenderComponents();
  registerUiComponents();
  r.add<ParticleSystem>("ParticleSystem").field("playOnAwake", &ParticleSystem::playOnAwake);
  r.add<Animator>("Animator").field("speed", &Animator::speed);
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

  // {"color": [r, g, b, a]}
  AssetStore::registerLoader(typeid(Material), {".json"}, [](const std::filesystem::path& file, AssetStore&) {
    const auto j = readJsonAsset(file);
    auto m = std::make_unique<Material>();
    // A file without "color" gives a white material.
    m->color = assetField<Color>(j, "color", Color::white(), file);
    return std::unique_ptr<Object>(std::move(m));
  });
  // A sound file, or {"length": seconds} for a silent clip.
  AssetStore::registerLoader(typeid(AudioClip), {".wav", ".json"}, [](const std::filesystem::path& file, AssetStore&) {
    if (file.extension() == ".wav") {
      try {
        // The returns name unique_ptr<Object> explicitly because a lambda with no declared return
        // type must deduce the same type from each of them.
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
