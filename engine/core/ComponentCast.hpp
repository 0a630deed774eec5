#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>

#include "engine/core/Component.hpp"

namespace tw {

// A component as a T (its class, a base class or another base of it), or nullptr: what
// dynamic_cast answers, asked once per component class and then read from a table indexed by the
// class's number. A query by a base class thereby finds components of every class derived from
// it, including classes never registered. Main thread only, as the components themselves.
template <class T>
class ComponentCast {
 public:
  ComponentCast() = delete;

  [[nodiscard]] static T* of(Component* c) {
    const std::uint32_t id = c->typeId();
    std::int32_t offset = id < size_ ? table_[id] : kUnknown;
    if (offset == kUnknown) [[unlikely]]
      offset = learn(c, id);
    if (offset == kNotA) return nullptr;
    if constexpr (kDownCast)
      return static_cast<T*>(c);
    else
      return reinterpret_cast<T*>(reinterpret_cast<char*>(c) + offset);
  }

 private:
  // A class reached from Component without a virtual base needs no offset: static_cast adjusts.
  static constexpr bool kDownCast = requires(Component * c) { static_cast<T*>(c); };
  static constexpr std::int32_t kUnknown = std::numeric_limits<std::int32_t>::min();
  static constexpr std::int32_t kNotA = kUnknown + 1;

  [[gnu::noinline]] static std::int32_t learn(Component* c, std::uint32_t id) {
    T* t = dynamic_cast<T*>(c);
    const std::int32_t offset =
        t ? static_cast<std::int32_t>(reinterpret_cast<char*>(t) - reinterpret_cast<char*>(c)) : kNotA;
    if (id >= size_) {
      // Plain memory, left at exit: the table must outlive every component, those of statics too.
      const std::uint32_t size = std::max<std::uint32_t>(16, 2 * id);
      auto* grown = new std::int32_t[size];
      std::fill(grown, grown + size, kUnknown);
      std::copy(table_, table_ + size_, grown);
      delete[] table_;
      table_ = grown;
      size_ = size;
    }
    table_[id] = offset;
    return offset;
  }

  static inline std::int32_t* table_ = nullptr;
  static inline std::uint32_t size_ = 0;
};

}  // namespace tw
