/*
 * Declares the data directory option and answers for it after the parse.
 */
#include "app/DataDirOption.hpp"

#include <CLI/CLI.hpp>

#include "app/AppPaths.hpp"
#include "app/PathCheck.hpp"

namespace tw {

void DataDirOption::addTo(CLI::App& command) {
  // CLI11 writes into given_ during the parse, so this object must outlive it. An empty value is
  // refused there, which lets an empty given_ mean that the option was not used.
  command
      .add_option("--data-dir", given_,
                  "Data directory: the store, the log, the records and the saved pictures (default "
                  "$XDG_DATA_HOME/tintwhirl or ~/.local/share/tintwhirl)")
      ->check(CLI::Validator(
          [](const std::string& value) { return value.empty() ? std::string("expected a directory, got ''") : ""; },
          "DIR"))
      ->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
}

std::filesystem::path DataDirOption::dir() const {
  return given_.empty() ? defaultDataDir() : std::filesystem::path(given_);
}

std::optional<std::string> DataDirOption::checkForReading(const char* recordFile, bool* present) const {
  const std::filesystem::path d = dir();
  // The directory is checked first, so a missing one is not taken for a missing record; in that
  // case *present is left untouched.
  if (auto error = checkPath("--data-dir", d, PathKind::Directory)) return error;
  return checkPath("--data-dir", d / recordFile, PathKind::File, true, present);
}

}  // namespace tw
