/*
 * Demangles a runtime type name; the buffer comes from malloc, so free releases it, and a failure
 * returns the raw name.
 */
#include "game/kits/Singleton.hpp"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace tw {

std::string singletonTypeName(const std::type_info& type) {
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> d(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
  return (status == 0 && d) ? std::string(d.get()) : std::string(type.name());
}

}  // namespace tw
