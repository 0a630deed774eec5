#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/core/World.hpp"

namespace tw {

// The world's assets by path: templates (JSON object files, copied by Instantiate) and shared
// assets such as materials and clips, each loaded once. Paths are relative to the assets folder,
// without extension: "courses/sort_01", "materials/marble_1".
class AssetStore final : public WorldModule {
 public:
  // Makes an asset of one type from its file.
  using Loader = std::function<std::unique_ptr<Object>(const std::filesystem::path& file, AssetStore& store)>;

  AssetStore(World& world, std::filesystem::path root);
  ~AssetStore() override;

  // Registers how a type is loaded and which file extensions it is found under, in order.
  static void registerLoader(const std::type_info& type, std::vector<std::string> extensions, Loader loader);

  [[nodiscard]] const std::filesystem::path& root() const { return root_; }
  // Throws ContentError when the file is missing or bad.
  GameObject* loadTemplate(std::string_view path);
  Object* load(const std::type_info& type, std::string_view path);
  template <class T>
  T* load(std::string_view path) {
    return dynamic_cast<T*>(load(typeid(T), path));
  }
  // As load, but nullptr (no error) when no such file exists; a bad file still throws.
  Object* tryLoad(const std::type_info& type, std::string_view path);
  // Why a template or an asset of that type could not be read from `path` (not a path inside the
  // assets folder, no such file); empty when its file is there. Reads nothing.
  [[nodiscard]] std::string templateMissing(std::string_view path) const;
  [[nodiscard]] std::string assetMissing(const std::type_info& type, std::string_view path) const;
  // Keeps an asset made in code under a path (tests, generated assets).
  Object* adopt(std::string path, std::unique_ptr<Object> asset);
  [[nodiscard]] World& world() const { return *world_; }

 private:
  std::filesystem::path fileFor(const std::type_info& type, std::string_view path, bool mustExist) const;
  // The file a template or an asset is read from; throws ContentError saying why there is none.
  std::filesystem::path templateFile(std::string_view path) const;
  std::filesystem::path assetFile(const std::type_info& type, std::string_view path) const;

  World* world_;
  std::filesystem::path root_;
  std::map<std::string, GameObject*> templates_;
  std::map<std::pair<std::type_index, std::string>, std::unique_ptr<Object>> assets_;
  std::set<std::string> loading_;
};

// The current world's assets.
namespace Resources {
template <class T>
T* Load(std::string_view path);
GameObject* LoadTemplate(std::string_view path);
}  // namespace Resources

AssetStore& assetsOf(World& world);

template <class T>
T* Resources::Load(std::string_view path) {
  try {
    return dynamic_cast<T*>(assetsOf(World::current()).tryLoad(typeid(T), path));
  } catch (const std::exception&) {
    return nullptr;  // a missing or unreadable resource reads as none
  }
}

}  // namespace tw
