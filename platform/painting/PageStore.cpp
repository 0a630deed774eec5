/*
 * Saves and loads painted pages as PNG files in one folder, turning away unusable names and
 * pictures of the wrong size. Page paths come from fileFor, whose empty result for a bad name
 * stops save, read and load before they touch the disk. Both read and load go through readPage;
 * load adds a result code and a warning, while read just returns nullptr. The object holds nothing
 * but its folder, and the world hands it out once it is installed.
 */
#include "platform/painting/PageStore.hpp"

#include <fstream>
#include <iterator>
#include <optional>
#include <system_error>
#include <vector>

#include "engine/core/Log.hpp"
#include "engine/core/WorldService.hpp"
#include "engine/files/WholeFile.hpp"
#include "engine/render/ImageCodec.hpp"

namespace tw {

namespace fs = std::filesystem;

namespace {

// The page in `file` when it is a PNG of width x height. The header is read first, so that a
// file declaring another size is refused before anything is decoded. `why` says what is wrong,
// to follow the file's name.
std::unique_ptr<Texture2D> readPage(const fs::path& file, int width, int height, std::string& why) {
  const std::string page = "a page of " + std::to_string(width) + "x" + std::to_string(height);
  // Set up front as the reason for every failure below except a size mismatch, which replaces it.
  why = "cannot be read as " + page;
  std::error_code ec;
  if (file.empty() || !fs::is_regular_file(file, ec)) return nullptr;
  std::ifstream in(file, std::ios::binary);
  std::vector<std::uint8_t> bytes(kPngHeadBytes);
  in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // A file shorter than the head leaves the stream failed, and so counts as having no size.
  const std::optional<ImageSize> size = in ? PngSize(bytes) : std::nullopt;
  if (!size) return nullptr;
  if (*size != ImageSize{width, height}) {
    why = "is a picture of " + std::to_string(size->width) + "x" + std::to_string(size->height) + ", not " + page;
    return nullptr;
  }
  // The stream now stands just past the head, so the rest is appended to the bytes already read.
  bytes.insert(bytes.end(), std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  if (in.bad()) return nullptr;
  return DecodePNG(bytes);
}

}  // namespace

PageStore::PageStore(fs::path folder) : folder_(std::move(folder)) {}

fs::path PageStore::folderIn(const fs::path& dataDir) { return dataDir / "pages"; }

bool PageStore::validName(std::string_view name) {
  if (name.empty() || name.size() > 64) return false;
  for (const char c : name) {
    // A list of what is allowed, independent of the locale. Dots, slashes and bytes outside ASCII
    // all fail, so "../a" is refused at its first character.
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
  // The error code is tested, not the return value, which is also false when the folder already
  // exists.
  if (ec) {
    Debug::LogError(notSaved + "cannot make " + folder_.string() + ": " + ec.message());
    return false;
  }
  std::vector<std::uint8_t> png;
  // An encoding failure is logged and reported as false like the others, so it does not reach the
  // caller as an exception.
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

std::unique_ptr<Texture2D> PageStore::read(std::string_view name, int width, int height) const {
  std::string why;
  return readPage(fileFor(name), width, height, why);
}

PageStore::LoadResult PageStore::load(std::string_view name, Texture2D& into) const {
  const fs::path file = fileFor(name);
  if (file.empty()) return LoadResult::BadName;
  std::error_code ec;
  // Told apart from Damaged because a page never painted is normal: no warning is logged.
  if (!fs::is_regular_file(file, ec)) return LoadResult::Missing;
  std::string why;
  std::unique_ptr<Texture2D> page = readPage(file, into.width(), into.height(), why);
  if (!page) {
    Debug::LogWarning("Coloring page \"" + std::string(name) + "\": " + file.string() + " " + why +
                      "; the page starts clean");
    return LoadResult::Damaged;
  }
  // Nothing in `into` is touched before this point, which keeps it unchanged on failure. Only the
  // pixels are moved over; readPage has already matched the file's declared size to that of
  // `into`.
  into.data() = std::move(page->data());
  into.Apply();
  return LoadResult::Loaded;
}

PageStore& pageStoreOf(World& world) { return WorldService<PageStore>::of(world, "page store (installPageStore)"); }

void installPageStore(World& world, std::unique_ptr<PageStore> store) {
  WorldService<PageStore>::install(world, std::move(store));
}

}  // namespace tw
