#pragma once

#include <string>

namespace tw {

// A programming mistake inside the runtime: a set-up step left out, a call made where it cannot
// work. A debug build stops at once with the message and where it was found; a release build
// throws std::logic_error with the message, so that a shipped app says what went wrong instead
// of reading through a null pointer.
[[noreturn]] void assertionFailed(const char* file, int line, const std::string& message);

}  // namespace tw

#define TW_ASSERT(condition, message)                       \
  do {                                                      \
    if (!(condition)) [[unlikely]]                          \
      ::tw::assertionFailed(__FILE__, __LINE__, (message)); \
  } while (false)
