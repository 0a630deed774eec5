#pragma once

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/content/ContentError.hpp"
#include "engine/content/FieldCodec.hpp"

namespace tw {

// Reading small JSON asset files (materials, clips): every asset type's loader reads with these,
// so the errors read the same whoever loads the file.

// The file's JSON (comments allowed); a parse failure is a ContentError naming the file.
nlohmann::json readJsonAsset(const std::filesystem::path& file);
// The same for text already read from `file`.
nlohmann::json parseJsonContent(const std::string& text, const std::filesystem::path& file);
// "FILE:LINE:COLUMN: not valid JSON: what was wrong" (without LINE:COLUMN when the library gives none).
std::string jsonParseErrorText(const std::filesystem::path& file, const nlohmann::json::exception& e);

// An asset file's field, decoded as a scene field would be; `def` when the key is absent.
template <class V>
V assetField(const nlohmann::json& j, const char* key, V def, const std::filesystem::path& file) {
  if (!j.contains(key)) return def;
  class NoObjects final : public LoadContext {
   public:
    GameObject* objectAt(std::string_view) override { return nullptr; }
    GameObject* templateAt(std::string_view) override { throw FieldError{"no template references in an asset"}; }
    Object* assetAt(const std::type_info&, std::string_view) override { throw FieldError{"no asset references here"}; }
  } ctx;
  try {
    FieldCodec<V>::load(def, j[key], ctx);
  } catch (const FieldError& e) {
    throw ContentError(file.string(), "", key, e.expected);
  }
  return def;
}

}  // namespace tw
