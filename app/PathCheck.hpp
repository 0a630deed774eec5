#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace tw {

// What a path given on the command line must be.
enum class PathKind { File, Directory };

// Why PATH, given for WHAT (an option's name), is not a PathKind: one line, or nothing when it is.
// A path that is absent passes when `absentOk`, and *present (when given) says which it was. A path
// that cannot even be checked (a name part too long, a folder that cannot be entered) is refused
// with the system's reason, not taken for a missing one.
std::optional<std::string> checkPath(std::string_view what, const std::filesystem::path& path, PathKind kind,
                                     bool absentOk = false, bool* present = nullptr);

}  // namespace tw
