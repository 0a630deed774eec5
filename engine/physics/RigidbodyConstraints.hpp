/*
 * Models frozen axes as a strongly typed bit set that combines with the usual operators. Each
 * operator works on the underlying int and casts back, so callers write no casts of their own. The
 * name table pairs the single bits and the combined masks with text names, and its type is marked
 * as a flag set.
 */
#pragma once

#include "engine/core/EnumNames.hpp"

namespace tw {

// Axes a rigid body may not move along or turn about, as a bit set (the engine's numbering).
enum class RigidbodyConstraints : int {
  None = 0,
  FreezePositionX = 2,
  FreezePositionY = 4,
  FreezePositionZ = 8,
  FreezeRotationX = 16,
  FreezeRotationY = 32,
  FreezeRotationZ = 64,
  // The combined masks are sums of the single bits: 2 + 4 + 8 = 14 for position, 16 + 32 + 64 =
  // 112 for rotation, and 14 + 112 = 126 for both. A change to one bit must be carried into them.
  FreezePosition = 14,
  FreezeRotation = 112,
  FreezeAll = 126,
};

template <>
struct EnumNames<RigidbodyConstraints> {
  static constexpr bool flags = true;
  static constexpr EnumName<RigidbodyConstraints> table[] = {{"None", RigidbodyConstraints::None},
                                                             {"FreezePositionX", RigidbodyConstraints::FreezePositionX},
                                                             {"FreezePositionY", RigidbodyConstraints::FreezePositionY},
                                                             {"FreezePositionZ", RigidbodyConstraints::FreezePositionZ},
                                                             {"FreezeRotationX", RigidbodyConstraints::FreezeRotationX},
                                                             {"FreezeRotationY", RigidbodyConstraints::FreezeRotationY},
                                                             {"FreezeRotationZ", RigidbodyConstraints::FreezeRotationZ},
                                                             {"FreezePosition", RigidbodyConstraints::FreezePosition},
                                                             {"FreezeRotation", RigidbodyConstraints::FreezeRotation},
                                                             {"FreezeAll", RigidbodyConstraints::FreezeAll}};
};

constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
  return static_cast<RigidbodyConstraints>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr RigidbodyConstraints operator&(RigidbodyConstraints a, RigidbodyConstraints b) {
  return static_cast<RigidbodyConstraints>(static_cast<int>(a) & static_cast<int>(b));
}
// The mask keeps the complement within the defined bits: ~FreezePositionY is 126 - 4 = 122, where
// a plain int complement would give -5. Clearing an axis with c &= ~flag therefore leaves the
// other axes as they were.
constexpr RigidbodyConstraints operator~(RigidbodyConstraints a) {
  return static_cast<RigidbodyConstraints>(~static_cast<int>(a) & static_cast<int>(RigidbodyConstraints::FreezeAll));
}
constexpr RigidbodyConstraints& operator|=(RigidbodyConstraints& a, RigidbodyConstraints b) { return a = a | b; }
constexpr RigidbodyConstraints& operator&=(RigidbodyConstraints& a, RigidbodyConstraints b) { return a = a & b; }
// True when every bit of `flags` is set in `c`.
constexpr bool hasAll(RigidbodyConstraints c, RigidbodyConstraints flags) { return (c & flags) == flags; }

}  // namespace tw
