/*
 * Settles the directories of a run and makes them ready. resolve() only fills in the paths and
 * creates nothing; prepare() then checks the assets, creates the data directory and checks the
 * pictures directory, stopping at the first error.
 */
#include "app/AppPaths.hpp"

#include <fmt/format.h>

#include <cstdlib>
#include <system_error>

#include "app/PathCheck.hpp"

namespace tw {

std::filesystem::path defaultDataDir() {
  // A variable set to nothing counts as unset: with XDG_DATA_HOME empty and HOME=/home/u the
  // result is /home/u/.local/share/tintwhirl.
  if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) return std::filesystem::path(x) / "tintwhirl";
  if (const char* h = std::getenv("HOME"); h && *h) return std::filesystem::path(h) / ".local/share/tintwhirl";
  return std::filesystem::current_path() / "tintwhirl-data";
}

AppPaths AppPaths::resolve(const std::filesystem::path& dataDir, const std::filesystem::path& picturesDir,
                           const std::filesystem::path& assetsDir) {
  AppPaths p;
  p.dataDir = dataDir.empty() ? defaultDataDir() : dataDir;
  // Built on p.dataDir, not on the argument, so that an empty dataDir still puts Pictures under
  // the default; the line above must come first.
  p.picturesDir = picturesDir.empty() ? p.dataDir / "Pictures" : picturesDir;
  p.assetsDir = assetsDir.empty() ? std::filesystem::path(TW_ASSETS_DIR) : assetsDir;
  p.logDir = p.dataDir;
  return p;
}

std::optional<std::string> AppPaths::prepare() const {
  if (auto error = checkPath("--assets", assetsDir, PathKind::Directory)) return error;
  std::error_code ec;
  std::filesystem::create_directories(dataDir, ec);
  if (ec || !std::filesystem::is_directory(dataDir))
    return fmt::format("--data-dir: cannot create '{}': {}", dataDir.string(),
                       ec ? ec.message() : std::string("not a directory"));
  return checkPath("--pictures-dir", picturesDir, PathKind::Directory, true);
}

}  // namespace tw
