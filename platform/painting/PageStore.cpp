#include "platform/painting/PageStore.hpp"

#include <fstream>
#include <iterator>
#include <system_error>
#include <vector>

#include "engine/core/Log.hpp"
#include "engine/core/WorldService.hpp"
#include "engine/files/WholeFile.hpp"
#include "engine/render/ImageCodec.hpp"

namespace tw {

namespace fs = std::filesystem;

PageStore::PageStore(fs::path folder) : folder_(std::move(folder)) {}

fs::path PageStore::folderIn(const fs::path& dataDir) { return dataDir / "pages"; }

bool PageStore::validName(std::string_view name) {
  if (name.empty() || name.size() > 64) return false;
  for (const char c : name) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
    if (!ok) return false;
  }
  return true;
}

fs::path PageStore::fileFor(std::string_view name) const {
  if (!validName(name)) return {};
  return folder_ / (std::string(name) + ".png");
}

bool PageStore::save(std::string_view name, const Texture2D& page) const {
  const fs::path file = fileFor(name);
  if (file.empty()) {
    Debug::LogError("Coloring page \"" + std::string(name) + "\" is not saved: not a usable file name");
    return false;
  }
  const std::string notSaved = "Coloring page \"" + std::string(name) + "\" is not saved to " + file.string() + ": ";
  std::error_code ec;
  fs::create_directories(folder_, ec);
  if (ec) {
    Debug::LogError(notSaved + "cannot make " + folder_.string() + ": " + ec.message());
    return false;
  }
  std::vector<std::uint8_t> png;
  try {
    png = EncodeToPNG(page);
  } catch (const std::exception& e) {
    Debug::LogError(notSaved + e.what());
    return false;
  }
  if (const FileWriteResult written = writeFileWhole(file, png); !written) {
    Debug::LogError(notSaved + written.error);
    return false;
  }
  return true;
}

std::unique_ptr<Texture2D> PageStore::read(std::string_view name) const {
  const fs::path file = fileFor(name);
  std::error_code ec;
  if (file.empty() || !fs::is_regular_file(file, ec)) return nullptr;
  std::ifstream in(file, std::ios::binary);
  const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return in.bad() ? nullptr : DecodePNG(bytes);
}

PageStore::LoadResult PageStore::load(std::string_view name, Texture2D& into) const {
  const fs::path file = fileFor(name);
  if (file.empty()) return LoadResult::BadName;
  std::error_code ec;
  if (!fs::is_regular_file(file, ec)) return LoadResult::Missing;
  std::unique_ptr<Texture2D> page = read(name);
  if (!page || page->width() != into.width() || page->height() != into.height()) {
    Debug::LogWarning("Coloring page \"" + std::string(name) + "\": " + file.string() +
                      " cannot be read as a page of " + std::to_string(into.width()) + "x" +
                      std::to_string(into.height()) + "; the page starts clean");
    return LoadResult::Damaged;
  }
  into.data() = std::move(page->data());
  into.Apply();
  return LoadResult::Loaded;
}

PageStore& pageStoreOf(World& world) { return WorldService<PageStore>::of(world, "page store (installPageStore)"); }

void installPageStore(World& world, std::unique_ptr<PageStore> store) {
  WorldService<PageStore>::install(world, std::move(store));
}

}  // namespace tw
