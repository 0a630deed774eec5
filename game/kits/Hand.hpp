/*
 * Stores a left or right side on an object and gives the enum a name table, so that its values can
 * be matched with text.
 */
#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/EnumNames.hpp"

namespace tw {

// Marks which side a hand is on.
class Hand : public Component {
 public:
  enum class HandSide : int { Left = 0, Right = 1 };

  HandSide m_side = HandSide::Left;

  [[nodiscard]] HandSide GetHandSide() const noexcept { return m_side; }
};

// A side added to the enum needs a row here as well.
template <>
struct EnumNames<Hand::HandSide> {
  static constexpr bool flags = false;
  static constexpr EnumName<Hand::HandSide> table[] = {{"Left", Hand::HandSide::Left},
                                                       {"Right", Hand::HandSide::Right}};
};

}  // namespace tw
