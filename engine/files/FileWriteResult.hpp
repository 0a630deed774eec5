#pragma once

#include <string>

namespace tw {

// What a file write did: written, or which step failed and the system's reason for it
// ("rename: Is a directory", "write: No space left on device").
struct FileWriteResult {
  std::string error;  // empty when written

  [[nodiscard]] bool ok() const noexcept { return error.empty(); }
  explicit operator bool() const noexcept { return ok(); }
};

}  // namespace tw
