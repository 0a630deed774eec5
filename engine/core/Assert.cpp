/*
 * Reports a failed check and never returns: NDEBUG decides between throwing the bare message and
 * printing it before abort.
 */
#include "engine/core/Assert.hpp"

#include <cstdio>
#include <cstdlib>
#include <stdexcept>

namespace tw {

void assertionFailed(const char* file, int line, const std::string& message) {
#ifdef NDEBUG
  (void)file;
  (void)line;
  throw std::logic_error(message);
#else
  std::fprintf(stderr, "Assertion failed at %s:%d: %s\n", file, line, message.c_str());
  std::fflush(stderr);
  std::abort();
#endif
}

}  // namespace tw
