#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace tw {

// Where a run of the app keeps what it writes and finds what it reads: worked out once from the
// command line, prepared once at start, then handed to each service as it is installed (and to
// the engine as Application::persistentDataPath).
struct AppPaths {
  std::filesystem::path dataDir;      // the store, the log, the records, the pages and the exports
  std::filesystem::path picturesDir;  // the gallery's albums
  std::filesystem::path assetsDir;    // scenes, templates, outlines, fonts and sounds
  // Where the log file goes: the data directory, or none (the browser, whose data directory is
  // copied to IndexedDB after every save, logs to the page's console only).
  std::filesystem::path logDir;

  // From the options as given, an empty one taking its default: defaultDataDir(), DIR/Pictures
  // and the built-in content; the log in the data directory.
  static AppPaths resolve(const std::filesystem::path& dataDir, const std::filesystem::path& picturesDir,
                          const std::filesystem::path& assetsDir);

  // Checks the assets, creates the data directory and checks that the pictures directory is one
  // or is not there yet (the gallery makes its albums when the first picture is saved). The one
  // line saying what is wrong, naming the option.
  [[nodiscard]] std::optional<std::string> prepare() const;
};

// The data directory when none is given: $XDG_DATA_HOME/tintwhirl or ~/.local/share/tintwhirl.
std::filesystem::path defaultDataDir();

}  // namespace tw
