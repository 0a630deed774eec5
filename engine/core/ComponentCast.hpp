#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <typeinfo>

#include "engine/core/Component.hpp"

namespace tw {

// A component as a T (its class, a base class or another base of it), or nullptr: what
// dynamic_cast answers, asked once per component class and then looked up by the class's
// type_info, which the component's vtable gives in one load, rather than walking the class's
// bases and comparing type names each time. A query by a base class thereby finds components of
// every class derived from it, registered or not, whichever library they come from (a class
// seen under two type_info copies is only learnt twice). Main thread only, as the components.
template <class T>
class ComponentCast {
 public:
  ComponentCast() = delete;

  [[nodiscard]] static T* of(Component* c) {
    const std::type_info* type = &typeid(*c);
    std::size_t i = slotOf(type);
    while (slots_ && slots_[i].type != type) {
      if (!slots_[i].type) break;
      i = (i + 1) & mask_;
    }
    const std::int32_t offset = slots_ && slots_[i].type == type ? slots_[i].offset : learn(c, type);
    if (offset == kNotA) return nullptr;
    if constexpr (kDownCast)
      return static_cast<T*>(c);
    else
      return reinterpret_cast<T*>(reinterpret_cast<char*>(c) + offset);
  }

 private:
  struct Slot {
    const std::type_info* type = nullptr;
    std::int32_t offset = 0;
  };
  // A class reached from Component without a virtual base needs no offset: static_cast adjusts.
  static constexpr bool kDownCast = requires(Component * c) { static_cast<T*>(c); };
  static constexpr std::int32_t kNotA = std::numeric_limits<std::int32_t>::min();

  [[nodiscard]] static std::size_t slotOf(const std::type_info* type) noexcept {
    return static_cast<std::size_t>((reinterpret_cast<std::uintptr_t>(type) >> 4) * 0x9E3779B97F4A7C15ull >> 40) &
           mask_;
  }

  [[gnu::noinline]] static std::int32_t learn(Component* c, const std::type_info* type) {
    T* t = dynamic_cast<T*>(c);
    const std::int32_t offset =
        t ? static_cast<std::int32_t>(reinterpret_cast<char*>(t) - reinterpret_cast<char*>(c)) : kNotA;
    if (2 * (count_ + 1) > mask_ + 1 || !slots_) grow();
    std::size_t i = slotOf(type);
    while (slots_[i].type) i = (i + 1) & mask_;
    slots_[i] = {type, offset};
    ++count_;
    return offset;
  }

  static void grow() {
    Slot* old = slots_;
    const std::size_t oldSize = old ? mask_ + 1 : 0;
    const std::size_t size = old ? 2 * oldSize : 16;
    // Plain memory, left at exit: the table must outlive every component, those of statics too.
    slots_ = new Slot[size];
    mask_ = size - 1;
    for (std::size_t k = 0; k < oldSize; ++k)
      if (old[k].type) {
        std::size_t i = slotOf(old[k].type);
        while (slots_[i].type) i = (i + 1) & mask_;
        slots_[i] = old[k];
      }
    delete[] old;
  }

  static inline Slot* slots_ = nullptr;
  static inline std::size_t mask_ = 0;
  static inline std::size_t count_ = 0;
};

}  // namespace tw
