/*
 * Tells the registry which fields of the drawing components content files may set, and gives the
 * asset store loaders for sprites, render textures, materials and fonts. The loaders are only
 * stored here; each runs when the store first needs an asset of its type. Content that fails a
 * check becomes a ContentError naming the file and, where one is at fault, the key. Sprites alone
 * put off part of their work: their pixels are read by a function the sprite keeps.
 */
#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>

#include "engine/catalog/EngineComponents.hpp"
#include "engine/content/AssetJson.hpp"
#include "engine/content/AssetStore.hpp"
#include "engine/content/ComponentRegistry.hpp"
#include "engine/content/ContentError.hpp"
#include "engine/core/Log.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Font.hpp"
#include "engine/render/Light.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/RenderTexture.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/render/SkyGradient.hpp"
#include "engine/render/SpriteLoader.hpp"
#include "engine/render/TextMesh.hpp"
#include "engine/render/Texture2D.hpp"

namespace tw {

namespace {

// {"width": 512, "height": 512, "depth": 24}
std::unique_ptr<Object> loadRenderTexture(const std::filesystem::path& file, AssetStore&) {
  const nlohmann::json j = readJsonAsset(file);
  // Reads one optional whole number: an absent key gives `def`, and a value outside lo..hi is
  // refused, not clamped.
  auto side = [&](const char* key, int def, int lo, int hi) {
    if (!j.contains(key)) return def;
    // The range is checked on 64 bits before narrowing: 4294967297 read straight into an int could
    // wrap to 1 and pass. 512.0 is refused too, as JSON holds it as a float.
    if (!j[key].is_number_integer() || j[key].get<std::int64_t>() < lo || j[key].get<std::int64_t>() > hi)
      throw ContentError(file.string(), "", key, "a whole number " + std::to_string(lo) + ".." + std::to_string(hi));
    return j[key].get<int>();
  };
  // This must come before the first call of side: contains is false on anything but an object, so
  // a file holding [] would otherwise quietly give a 256 x 256 texture.
  if (!j.is_object()) throw ContentError(file.string(), "", "", "an object {\"width\", \"height\", \"depth\"}");
  const int w = side("width", 256, 1, Texture2D::kMaxSide), h = side("height", 256, 1, Texture2D::kMaxSide);
  auto rt = std::make_unique<RenderTexture>(w, h, side("depth", 24, 0, 32));
  rt->setName(file.stem().string());
  return rt;
}

// {"style": 0..3}
std::unique_ptr<Object> loadFont(const std::filesystem::path& file, AssetStore&) {
  const nlohmann::json j = readJsonAsset(file);
  if (!j.is_object()) throw ContentError(file.string(), "", "", "an object {\"style\": 0..3}");
  int style = 0;
  if (j.contains("style")) {
    if (!j["style"].is_number_integer() || j["style"].get<std::int64_t>() < 0 || j["style"].get<std::int64_t>() > 3)
      throw ContentError(file.string(), "", "style", "a font style 0..3 (normal, bold, italic, bold and italic)");
    style = j["style"].get<int>();
  }
  // The cast relies on the check above having kept style within 0..3.
  return std::make_unique<Font>(file.stem().string(), static_cast<FontStyle>(style));
}

// Whether a file holds what its extension says (a PNG's signature, an SVG's root element),
// without decoding it.
bool looksLikePicture(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (file.extension() == ".png") {
    static constexpr char kSignature[] = "\x89PNG\r\n\x1a\n";
    char head[8] = {};
    // Eight bytes are compared, leaving out the literal's closing zero. A file that is shorter or
    // cannot be opened fails the read and so counts as no picture.
    return in.read(head, sizeof head) && std::equal(head, head + sizeof head, kSignature);
  }
  const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  // The tag may stand anywhere, since an XML declaration or comments can come before the root
  // element.
  return text.find("<svg") != std::string::npos;
}

}  // namespace

void registerRenderComponents(ComponentRegistry& r) {
  r.add<Camera>("Camera")
      .field("fieldOfView", &Camera::fieldOfView)
      .field("nearClipPlane", &Camera::nearClipPlane)
      .field("farClipPlane", &Camera::farClipPlane)
      .field("clearFlags", &Camera::clearFlags)
      .field("backgroundColor", &Camera::backgroundColor)
      .field("targetTexture", &Camera::targetTexture)
      .field("depth", &Camera::depth);
  r.add<MeshRenderer>("MeshRenderer").field("material", &MeshRenderer::material).field("mesh", &MeshRenderer::mesh);
  // The strings are the keys written in content files and need not match the member: Light's type
  // is set by "lightType". Renaming a string breaks the files that use it.
  r.add<Light>("Light")
      .field("lightType", &Light::type)
      .field("color", &Light::color)
      .field("intensity", &Light::intensity);
  r.add<SkyGradient>("SkyGradient")
      .field("topColor", &SkyGradient::topColor)
      .field("bottomColor", &SkyGradient::bottomColor)
      .field("useGradient", &SkyGradient::useGradient)
      .field("gradient", &SkyGradient::gradient);
  r.add<TextMesh>("TextMesh")
      .field("text", &TextMesh::text)
      .field("characterSize", &TextMesh::characterSize)
      .field("fontSize", &TextMesh::fontSize)
      .field("color", &TextMesh::color)
      .field("anchor", &TextMesh::anchor);

  // A PNG or SVG picture at its own size. What the file is, is checked now; its pixels are
  // decoded when first drawn, and a file that cannot be is reported then, once (the sprite draws
  // as a plain rectangle).
  AssetStore::registerLoader(typeid(Sprite), {".png", ".svg"}, [](const std::filesystem::path& file, AssetStore&) {
    if (!looksLikePicture(file))
      throw ContentError(file.string(), "", "", "a PNG or SVG picture (" + file.extension().string() + " content)");
    // The function captures the path by value because it runs after this loader has returned and
    // its `file` reference is gone.
    return std::unique_ptr<Object>(
        std::make_unique<Sprite>(file.stem().string(), [file]() -> std::shared_ptr<Texture2D> {
          try {
            return loadSprite(file)->texture();
          } catch (const std::runtime_error& e) {
            // The ContentError is built only for its wording, so this late failure reads like the
            // others; it is logged, not thrown into the drawing code.
            Debug::LogError(
                ContentError(file.string(), "", "", std::string("a PNG or SVG picture (") + e.what() + ")").what());
            return nullptr;
          }
        }));
  });
  // Render textures, materials and fonts all use .json. The type asked for picks the loader, not
  // the file's content.
  AssetStore::registerLoader(typeid(RenderTexture), {".json"}, loadRenderTexture);
  // {"color": [r, g, b, a]}
  AssetStore::registerLoader(typeid(Material), {".json"}, [](const std::filesystem::path& file, AssetStore&) {
    const auto j = readJsonAsset(file);
    auto m = std::make_unique<Material>();
    m->color = assetField<Color>(j, "color", Color::white(), file);
    return std::unique_ptr<Object>(std::move(m));
  });
  AssetStore::registerLoader(typeid(Font), {".json"}, loadFont);
}

}  // namespace tw
