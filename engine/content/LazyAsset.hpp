#pragma once

#include <string>
#include <type_traits>
#include <utility>

#include "engine/content/AssetStore.hpp"
#include "engine/content/ContentError.hpp"
#include "engine/content/FieldCodec.hpp"

namespace tw {

// An asset a field names, read the first time it is used instead of with the file that names it:
// a scene lists every course and every style list, a run plays one course at a time and uses one
// style list. The file's presence is checked with the scene, its content when it is first used.
// T is GameObject for a template ({"template": "courses/x"} in content), else an asset type.
template <class T>
class LazyAsset {
 public:
  LazyAsset() = default;
  LazyAsset(T* loaded) : loaded_(loaded) {}  // NOLINT(google-explicit-constructor): an asset at hand
  LazyAsset(AssetStore& store, std::string path) : store_(&store), path_(std::move(path)) {}

  // The asset, read now if it has not been; nullptr when the field names none. Throws
  // ContentError when its file is bad.
  [[nodiscard]] T* get() const {
    if (!loaded_.get() && store_) {
      if constexpr (std::is_same_v<T, GameObject>)
        loaded_ = store_->loadTemplate(path_);
      else
        loaded_ = store_->load<T>(path_);
    }
    return loaded_.get();
  }
  // get(), throwing a missing-reference error when the field names nothing.
  [[nodiscard]] T* require() const {
    if (T* t = get()) return t;
    return loaded_.require();
  }
  T* operator->() const { return require(); }
  [[nodiscard]] const std::string& path() const { return path_; }

 private:
  AssetStore* store_ = nullptr;
  std::string path_;
  mutable Ref<T> loaded_;
};

template <class T>
struct FieldCodec<LazyAsset<T>> {
  static void load(LazyAsset<T>& v, const nlohmann::json& j, LoadContext& ctx) {
    AssetStore* store = ctx.assetStore();
    if (j.is_null() || !store) {
      // Nothing named, or a file read without an asset store (nothing to read later from).
      Ref<T> now;
      FieldCodec<Ref<T>>::load(now, j, ctx);
      v = LazyAsset<T>(now.get());
      return;
    }
    std::string path;
    if constexpr (std::is_same_v<T, GameObject>) {
      if (!j.is_object() || !j.contains("template") || !j["template"].is_string())
        throw FieldError{"a template reference {\"template\": \"asset/path\"} or null, not " + jsonKind(j)};
      path = j["template"].get<std::string>();
      if (const std::string why = store->templateMissing(path); !why.empty())
        throw FieldError{"a template that loads: " + why};
    } else {
      if (!j.is_string()) throw FieldError{"an asset path string or null, not " + jsonKind(j)};
      path = j.get<std::string>();
      if (const std::string why = store->assetMissing(typeid(T), path); !why.empty())
        throw FieldError{"an asset that loads: " + why};
    }
    v = LazyAsset<T>(*store, std::move(path));
  }
  static void remap(LazyAsset<T>&, const CopyContext&) {}  // assets lie outside any copied hierarchy
};

}  // namespace tw
