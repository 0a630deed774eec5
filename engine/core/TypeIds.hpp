#pragma once

#include <cstdint>
#include <typeinfo>

namespace tw {

// A small number for each class, given the first time the class is asked about, so that a
// lookup by type (a world's modules) can index a table instead of comparing type names. One
// numbering for the whole program, whichever library a class comes from. Numbers start at 1.
class TypeIds {
 public:
  TypeIds() = delete;

  [[nodiscard]] static std::uint32_t of(const std::type_info& type);
  template <class T>
  [[nodiscard]] static std::uint32_t of() {
    static const std::uint32_t n = of(typeid(T));
    return n;
  }
};

}  // namespace tw
