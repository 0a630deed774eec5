/*
 * Asks the file system once for a path's status and turns the answer into an error line or
 * nothing.
 */
#include "app/PathCheck.hpp"

#include <fmt/format.h>

#include <system_error>

namespace tw {

std::optional<std::string> checkPath(std::string_view what, const std::filesystem::path& path, PathKind kind,
                                     bool absentOk, bool* present) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::file_status st = fs::status(path, ec);
  // A missing path sets ec too, so that code is let through to the absence test below.
  if (ec && ec != std::errc::no_such_file_or_directory)
    return fmt::format("{}: cannot check '{}': {}", what, path.string(), ec.message());
  const char* kindName = kind == PathKind::File ? "file" : "directory";
  // Written before any verdict on absence or kind, but left untouched when the check itself
  // failed.
  if (present) *present = fs::exists(st);
  if (!fs::exists(st)) {
    if (absentOk) return std::nullopt;
    return fmt::format("{}: no such {} '{}'", what, kindName, path.string());
  }
  const bool ok = kind == PathKind::File ? fs::is_regular_file(st) : fs::is_directory(st);
  if (!ok) return fmt::format("{}: '{}' is not a {}", what, path.string(), kindName);
  return std::nullopt;
}

}  // namespace tw
