#include "engine/content/EngineComponents.hpp"

#include <fstream>

#include "engine/anim/Animator.hpp"
#include "engine/anim/LineRenderer.hpp"
#include "engine/anim/ParticleSystem.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/content/AssetStore.hpp"
#include "engine/content/ComponentRegistry.hpp"
#include "engine/content/ContentError.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/ui/Button.hpp"
#include "engine/render/Sprite.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"

namespace tw {

// A control's bound call: {"target": "path/to/object", "component": "TypeName", "method": "name"}.
template <>
struct FieldCodec<PersistentCall> {
  static void load(PersistentCall& v, const nlohmann::json& j, LoadContext& ctx) {
    const char* what = "a bound call {\"target\": object path, \"component\": type name, \"method\": name}";
    if (!j.is_object() || !j.contains("target") || !j.contains("component") || !j.contains("method") ||
        !j["target"].is_string() || !j["component"].is_string() || !j["method"].is_string())
      throw FieldError{what};
    const std::string path = j["target"].get<std::string>();
    GameObject* go = ctx.objectAt(path);
    if (!go) throw FieldError{std::string(what) + "; there is no object at '" + path + "'"};
    const ComponentType* type = ComponentRegistry::instance().find(j["component"].get<std::string>());
    if (!type) throw FieldError{"a known component type, not '" + j["component"].get<std::string>() + "'"};
    for (const auto& c : go->components())
      if (std::type_index(typeid(*c)) == type->type) {
        v.target = c.get();
        v.method = j["method"].get<std::string>();
        return;
      }
    throw FieldError{"object '" + path + "' to have a " + type->name + " component"};
  }
  static void remap(PersistentCall& v, const CopyContext& ctx) { FieldCodec<Ref<Component>>::remap(v.target, ctx); }
};

namespace {

nlohmann::json readJsonAsset(const std::filesystem::path& file) {
  std::ifstream in(file);
  try {
    return nlohmann::json::parse(in, nullptr, true, true);
  } catch (const nlohmann::json::exception& e) {
    throw ContentError(file.string(), "", "", std::string("valid JSON: ") + e.what());
  }
}

class NoObjects final : public LoadContext {
 public:
  explicit NoObjects(std::string file) : file_(std::move(file)) {}
  GameObject* objectAt(std::string_view) override { return nullptr; }
  GameObject* templateAt(std::string_view) override { throw FieldError{"no template references in an asset"}; }
  Object* assetAt(const std::type_info&, std::string_view) override { throw FieldError{"no asset references here"}; }

 private:
  std::string file_;
};

template <class V>
V assetField(const nlohmann::json& j, const char* key, V def, const std::filesystem::path& file) {
  if (!j.contains(key)) return def;
  NoObjects ctx(file.string());
  try {
    FieldCodec<V>::load(def, j[key], ctx);
  } catch (const FieldError& e) {
    throw ContentError(file.string(), "", key, e.expected);
  }
  return def;
}

}  // namespace

void registerEngineComponents() {
  auto& r = ComponentRegistry::instance();
  r.add<Camera>("Camera")
      .field("fieldOfView", &Camera::fieldOfView)
      .field("nearClipPlane", &Camera::nearClipPlane)
      .field("farClipPlane", &Camera::farClipPlane)
      .field("clearFlags", &Camera::clearFlags)
      .field("backgroundColor", &Camera::backgroundColor);
  r.add<MeshRenderer>("MeshRenderer").field("material", &MeshRenderer::material).field("mesh", &MeshRenderer::mesh);
  r.add<Text>("Text")
      .field("text", &Text::text)
      .field("fontSize", &Text::fontSize)
      .field("color", &Text::color)
      .field("alignment", &Text::alignment);
  r.add<Image>("Image")
      .field("sprite", &Image::sprite)
      .field("color", &Image::color)
      .field("imageType", &Image::type)
      .property("fillAmount", &Image::fillAmount, &Image::setFillAmount);
  r.add<Button>("Button").field("interactable", &Button::interactable).field("onClick", &Button::onClick);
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
    m->color = assetField<Color>(j, "color", Color::white(), file);
    return std::unique_ptr<Object>(std::move(m));
  });
  // {"length": seconds}
  AssetStore::registerLoader(typeid(AudioClip), {".json"}, [](const std::filesystem::path& file, AssetStore&) {
    const auto j = readJsonAsset(file);
    auto c = std::make_unique<AudioClip>();
    c->length = assetField<float>(j, "length", 0.0f, file);
    if (c->length < 0) throw ContentError(file.string(), "", "length", "a length of 0 seconds or more");
    return std::unique_ptr<Object>(std::move(c));
  });
}

}  // namespace tw
