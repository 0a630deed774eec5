#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string_view>

#include "engine/files/FileWriteResult.hpp"

namespace tw {

// Writes `bytes` to `target` so that it holds either what it held before or all of `bytes`, never
// a part: a temporary file beside it (".NAME.<pid>-<n>.tmp", hidden, and no picture by its
// name), every write and the close checked, flushed to disk, renamed over `target`, and then the
// folder flushed so that the new name survives a power cut (best effort, as SQLite does: a
// platform may not flush folders). On any failure the temporary is removed and the error names
// the step and the system's reason. A link is followed: the file it names is replaced. A target
// that is a stream (a device, a pipe, a name under /dev or /proc such as /dev/stdout) has no file
// to replace and is written in place.
[[nodiscard]] FileWriteResult writeFileWhole(const std::filesystem::path& target, std::span<const std::uint8_t> bytes);
[[nodiscard]] FileWriteResult writeFileWhole(const std::filesystem::path& target, std::string_view text);

// Copies `source` over `target` the same way; a source that cannot be read is a "read" error.
[[nodiscard]] FileWriteResult copyFileWhole(const std::filesystem::path& source, const std::filesystem::path& target);

}  // namespace tw
