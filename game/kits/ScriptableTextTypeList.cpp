/*
 * Turns a JSON file into an ordered list of text styles and hands those styles out by index. The
 * asset store calls the registered loader, which walks the style array, fills one style at a time
 * through readField and returns the finished list. References to other assets go back to the same
 * store through StyleAssets. One bad field or style ends the load with an error that names its
 * place, so a partly read list is not returned.
 */
#include "game/kits/ScriptableTextTypeList.hpp"

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/content/AssetJson.hpp"
#include "engine/content/AssetStore.hpp"
#include "engine/content/ContentError.hpp"
#include "engine/content/FieldCodec.hpp"

namespace tw {

const ScriptableText& ScriptableTextTypeList::at(int index) const {
  // With three styles, 0 to 2 pass while -1 and 3 throw; an empty list throws for any index.
  if (index < 0 || index >= listSize()) throw IndexOutOfRangeException("Index was outside the bounds of the array.");
  return scriptableText[static_cast<std::size_t>(index)];
}

const std::string& ScriptableTextTypeList::GetName(int index) const { return at(index).textTypeName; }

namespace {

// Style files may name other assets (fonts, icon sprites) by path; objects and templates have no
// meaning in them.
class StyleAssets final : public LoadContext {
 public:
  // Keeps a plain pointer and does not own the store, which must outlive this context.
  explicit StyleAssets(AssetStore& store) : store_(&store) {}
  GameObject* objectAt(std::string_view) override { return nullptr; }
  GameObject* templateAt(std::string_view) override { throw FieldError{"no template references in a style list"}; }
  Object* assetAt(const std::type_info& type, std::string_view path) override {
    try {
      return store_->load(type, path);
    } catch (const ContentError& e) {
      // Rethrown as a FieldError so that readField can add the style file, index and key to the
      // message.
      throw FieldError{"a loadable asset at '" + std::string(path) + "' (" + e.what() + ")"};
    }
  }

 private:
  AssetStore* store_;
};

// The member's type M selects the codec, so changing a field's type in ScriptableText also changes
// the JSON form accepted for it.
template <class M>
void readField(M& member, const nlohmann::json& style, const char* key, LoadContext& ctx, const std::string& file,
               std::size_t index) {
  // A missing key keeps the member's default, such as 40 for fontSize; a key that is present but
  // null still goes to the codec.
  if (!style.contains(key)) return;
  try {
    FieldCodec<M>::load(member, style[key], ctx);
  } catch (const FieldError& e) {
    throw ContentError(file, "scriptableText[" + std::to_string(index) + "]", key, e.expected);
  }
}

std::unique_ptr<Object> loadStyleList(const std::filesystem::path& file, AssetStore& store) {
  const std::string f = file.string();
  const nlohmann::json j = readJsonAsset(file);
  if (!j.is_object() || !j.contains("scriptableText") || !j["scriptableText"].is_array())
    throw ContentError(f, "", "scriptableText", "an object {\"scriptableText\": [style, ...]}");
  // The list is named after the file without its extension: texts.json gives "texts".
  auto list = std::make_unique<ScriptableTextTypeList>(file.stem().string());
  StyleAssets ctx(store);
  const auto& styles = j["scriptableText"];
  for (std::size_t i = 0; i < styles.size(); ++i) {
    const auto& s = styles[i];
    if (!s.is_object()) throw ContentError(f, "scriptableText[" + std::to_string(i) + "]", "", "a style object");
    // A fresh style for each entry, so a key left out here gets the default and not the previous
    // entry's value.
    ScriptableText st;
    readField(st.textTypeName, s, "textTypeName", ctx, f, i);
    readField(st.useIcon, s, "useIcon", ctx, f, i);
    readField(st.icon, s, "icon", ctx, f, i);
    readField(st.iconPosition, s, "iconPosition", ctx, f, i);
    readField(st.iconSize, s, "iconSize", ctx, f, i);
    readField(st.offset, s, "offset", ctx, f, i);
    readField(st.min, s, "min", ctx, f, i);
    readField(st.max, s, "max", ctx, f, i);
    readField(st.onScreen, s, "onScreen", ctx, f, i);
    readField(st.xAxis, s, "xAxis", ctx, f, i);
    readField(st.yAxis, s, "yAxis", ctx, f, i);
    readField(st.animationDirection, s, "animationDirection", ctx, f, i);
    readField(st.animCurveX, s, "animCurveX", ctx, f, i);
    readField(st.animCurveY, s, "animCurveY", ctx, f, i);
    readField(st.font, s, "font", ctx, f, i);
    readField(st.fontSize, s, "fontSize", ctx, f, i);
    readField(st.increaseAmount, s, "increaseAmount", ctx, f, i);
    readField(st.fontSizeAnimation, s, "fontSizeAnimation", ctx, f, i);
    readField(st.colorGradient, s, "colorGradient", ctx, f, i);
    readField(st.useOutline, s, "useOutline", ctx, f, i);
    readField(st.outlineColor, s, "outlineColor", ctx, f, i);
    readField(st.outlineEffectDistance, s, "outlineEffectDistance", ctx, f, i);
    // The life time is read from the curves' last keys: a style without keys has none.
    if (st.animCurveX.keys().empty() || st.animCurveY.keys().empty())
      throw ContentError(f, "scriptableText[" + std::to_string(i) + "]", "animCurveX",
                         "animCurveX and animCurveY with at least one key each");
    // Array order becomes the index callers use, so inserting a style in the middle of a file
    // shifts all later ones.
    list->scriptableText.push_back(std::move(st));
  }
  return list;
}

}  // namespace

void ScriptableTextTypeList::registerLoader() {
  AssetStore::registerLoader(typeid(ScriptableTextTypeList), {".json"}, loadStyleList);
}

}  // namespace tw
