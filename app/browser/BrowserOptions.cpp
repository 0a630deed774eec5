/*
 * Builds a command line from the page's arguments, with a fixed data directory put in front, and
 * hands it to parseRunOptions after refusing names outside kPageOptions.
 */
#include "app/browser/BrowserOptions.hpp"

#include <algorithm>
#include <array>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

namespace tw {

namespace {

constexpr std::array<std::string_view, 4> kPageOptions = {"--scene", "--seed", "--now", "--probe-url"};
constexpr const char* kDataDir = "/data";

}  // namespace

std::optional<int> parseBrowserOptions(int argc, char** argv, RunOptions& out) {
  std::vector<std::string> args = {argc > 0 ? argv[0] : "tintwhirl", "--data-dir", kDataDir};
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    // Every other argument is a value; the page gives each name one.
    if (i % 2 == 1 && std::find(kPageOptions.begin(), kPageOptions.end(), arg) == kPageOptions.end()) {
      std::cerr << "tintwhirl: the page takes ?scene=, ?seed=, ?now= and ?probe-url=, not '"
                << (arg.starts_with("--") ? arg.substr(2) : arg) << "'\n";
      return 2;
    }
    args.emplace_back(arg);
  }
  // Pointers into args are taken once it has stopped growing, since growth would move the strings.
  std::vector<char*> raw;
  for (std::string& a : args) raw.push_back(a.data());
  if (auto status = parseRunOptions(static_cast<int>(raw.size()), raw.data(), out)) return status;
  // Cleared after the parse, which would otherwise have the last word on it.
  out.paths.logDir.clear();
  return std::nullopt;
}

}  // namespace tw
