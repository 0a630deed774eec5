#pragma once

#include <cstdint>
#include <typeinfo>

namespace tw {

// A small number for each component class, given the first time the class is seen (made through
// Component::make, or asked about), so that a type check can index a table instead of walking
// the class's bases and comparing type names. One table for the whole program, whichever library
// a class comes from. Numbers start at 1; 0 means not asked yet.
class ComponentTypes {
 public:
  ComponentTypes() = delete;

  [[nodiscard]] static std::uint32_t idOf(const std::type_info& type);
  template <class T>
  [[nodiscard]] static std::uint32_t id() {
    static const std::uint32_t n = idOf(typeid(T));
    return n;
  }
};

}  // namespace tw
