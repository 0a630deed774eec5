#pragma once

#include <cstdint>

namespace tw {

// A set of the 32 object layers, as a bit mask; queries pass one to choose what they see.
struct LayerMask {
  std::uint32_t value = 0xFFFFFFFFu;

  static constexpr LayerMask All() { return {0xFFFFFFFFu}; }
  static constexpr LayerMask None() { return {0u}; }
  static constexpr LayerMask Only(int layer) { return {1u << layer}; }
  [[nodiscard]] constexpr bool contains(int layer) const { return layer >= 0 && layer < 32 && (value >> layer) & 1u; }
  constexpr bool operator==(const LayerMask&) const = default;
};

}  // namespace tw
