/*
 * Finds, loads and caches a world's templates and shared assets by path. A request is answered
 * from the cache if it can be; otherwise the path is checked, matched to a file under the root and
 * read, and the result is cached only on success, so a failed load is tried afresh next time.
 * Loaders sit in one table shared by all stores, while the caches belong to each store. Assets are
 * owned here; templates are held as bare pointers.
 */
#include "engine/content/AssetStore.hpp"

#include <algorithm>
#include <fstream>
#include <unordered_map>

#include "engine/content/ContentError.hpp"
#include "engine/content/SceneLoader.hpp"
#include "engine/core/Assert.hpp"

namespace tw {

namespace {
struct LoaderEntry {
  std::vector<std::string> extensions;
  AssetStore::Loader loader;
};
// A static inside the function is built on first use, so a loader can be registered at any time,
// even while other statics are being set up.
std::unordered_map<std::type_index, LoaderEntry>& loaders() {
  static std::unordered_map<std::type_index, LoaderEntry> m;
  return m;
}

// Whether a file is there; a path the system cannot check (a name part too long, a folder that
// cannot be entered) is an error with its reason rather than an exception out of the loader.
bool fileThere(const std::filesystem::path& f) {
  std::error_code ec;
  const auto st = std::filesystem::status(f, ec);
  // A missing file is an ordinary answer, not an error: status then reports not found and the test
  // below gives false. So does a folder.
  if (ec && ec != std::errc::no_such_file_or_directory)
    throw ContentError(f.string(), "", "", "a file that can be checked; " + ec.message());
  return std::filesystem::is_regular_file(st);
}

// Asset paths stay inside the assets folder: no absolute paths, no "..". The parts are cut at '/'
// in the text itself: a start checks some two hundred asset paths, and a filesystem path made of
// each (its parts split, each part its own string) cost more than the look at the disk after it.
bool safeAssetPath(std::string_view p) {
  if (p.empty() || p.front() == '/' || p.find('\\') != std::string_view::npos) return false;
  for (std::size_t start = 0; start <= p.size();) {
    const std::size_t end = std::min(p.find('/', start), p.size());
    // Whole parts are compared: "a/../b" is cut into "a" and ".." and refused, while "a..b" is one
    // part and passes.
    if (p.substr(start, end - start) == "..") return false;
    start = end + 1;
  }
  return true;
}
}  // namespace

AssetStore::AssetStore(World& world, std::filesystem::path root) : world_(&world), root_(std::move(root)) {}
AssetStore::~AssetStore() = default;

void AssetStore::registerLoader(const std::type_info& type, std::vector<std::string> extensions, Loader loader) {
  loaders()[std::type_index(type)] = {std::move(extensions), std::move(loader)};
}

AssetStore& assetsOf(World& world) {
  AssetStore* s = world.module<AssetStore>();
  TW_ASSERT(s, "the world has no asset store");
  return *s;
}

std::filesystem::path AssetStore::templateFile(std::string_view path) const {
  if (!safeAssetPath(path)) throw ContentError(std::string(path), "", "", "an asset path inside the assets folder");
  // The extension is appended, not replaced, so "sort.v2" becomes "sort.v2.json" and keeps its
  // dot.
  auto file = root_ / (std::string(path) + ".json");
  if (!fileThere(file)) throw ContentError(file.string(), "", "", "a template file; it does not exist");
  return file;
}

std::filesystem::path AssetStore::assetFile(const std::type_info& type, std::string_view path) const {
  if (!safeAssetPath(path)) throw ContentError(std::string(path), "", "", "an asset path inside the assets folder");
  return fileFor(type, path, true);
}

GameObject* AssetStore::loadTemplate(std::string_view path) {
  const std::string key(path);
  // A template that has since been destroyed does not count as cached and is read again.
  if (auto it = templates_.find(key); it != templates_.end() && it->second->alive()) return it->second;
  const auto file = templateFile(path);
  // If a uses b and b uses a, loading_ holds both when a is asked for again, and this stops the
  // endless recursion.
  if (loading_.count(key)) throw ContentError(file.string(), "", "", "a template that does not use itself");
  loading_.insert(key);
  GameObject* t = nullptr;
  try {
    t = loadTemplateFile(*world_, file);
  } catch (...) {
    // Without this, a later try after a failed load would be reported as a template using itself.
    loading_.erase(key);
    throw;
  }
  loading_.erase(key);
  templates_[key] = t;
  return t;
}

// The first extension with a file wins. With mustExist false an absent file gives an empty path,
// but a type with no loader throws either way.
std::filesystem::path AssetStore::fileFor(const std::type_info& type, std::string_view path, bool mustExist) const {
  auto it = loaders().find(std::type_index(type));
  if (it == loaders().end())
    throw ContentError(std::string(path), "", "",
                       "an asset of a loadable type; " + typeNameOf(type) + " has no loader");
  for (const auto& ext : it->second.extensions) {
    auto f = root_ / (std::string(path) + ext);
    if (fileThere(f)) return f;
  }
  if (mustExist)
    throw ContentError((root_ / std::string(path)).string(), "", "",
                       "a " + typeNameOf(type) + " asset file; none exists");
  return {};
}

Object* AssetStore::load(const std::type_info& type, std::string_view path) {
  // The type is part of the key, so a material and a font can share one path.
  const auto key = std::make_pair(std::type_index(type), std::string(path));
  if (auto it = assets_.find(key); it != assets_.end()) return it->second.get();
  const auto file = assetFile(type, path);
  // at() finds an entry because assetFile has already thrown for a type without a loader.
  auto asset = loaders().at(std::type_index(type)).loader(file, *this);
  if (!asset) throw ContentError(file.string(), "", "", "a readable " + typeNameOf(type));
  // The last part of the path becomes the name, "materials/marble_1" giving "marble_1", and
  // replaces any name the loader set.
  asset->setName(std::filesystem::path(std::string(path)).filename().string());
  Object* raw = asset.get();
  assets_[key] = std::move(asset);
  return raw;
}

Object* AssetStore::tryLoad(const std::type_info& type, std::string_view path) {
  const auto key = std::make_pair(std::type_index(type), std::string(path));
  // The cache comes first so that adopted assets, which may have no file, are found.
  if (auto it = assets_.find(key); it != assets_.end()) return it->second.get();
  if (!safeAssetPath(path) || fileFor(type, path, false).empty()) return nullptr;
  return load(type, path);
}

namespace {
template <class F>
std::string whyNot(const F& find) {
  try {
    (void)find();
  } catch (const ContentError& e) {
    return e.what();
  }
  return {};
}
}  // namespace

std::string AssetStore::templateMissing(std::string_view path) const {
  // Uses the same test as loadTemplate, so a live template is not reported missing even if its
  // file has gone.
  if (auto it = templates_.find(std::string(path)); it != templates_.end() && it->second->alive()) return {};
  return whyNot([&] { return templateFile(path); });
}

std::string AssetStore::assetMissing(const std::type_info& type, std::string_view path) const {
  if (assets_.count(std::make_pair(std::type_index(type), std::string(path)))) return {};
  return whyNot([&] { return assetFile(type, path); });
}

Object* AssetStore::adopt(std::string path, std::unique_ptr<Object> asset) {
  Object* raw = asset.get();
  // The key is the asset's real class, so it must be asked for by that exact type, and `asset`
  // must not be null. Adopting again under the same key destroys the earlier asset, leaving
  // pointers to it dangling.
  assets_[std::make_pair(std::type_index(typeid(*raw)), std::move(path))] = std::move(asset);
  return raw;
}

GameObject* Resources::LoadTemplate(std::string_view path) {
  try {
    // Unlike the store's own loadTemplate, a bad file reads as nullptr here, just like a missing
    // one.
    return assetsOf(World::current()).loadTemplate(path);
  } catch (const std::exception&) {
    return nullptr;
  }
}

}  // namespace tw
