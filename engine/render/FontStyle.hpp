/*
 * Defines the styles a font can have, with the table that pairs each with its name.
 */
#pragma once

#include "engine/core/EnumNames.hpp"

namespace tw {

// FontCache indexes its file suffixes by these values and packs them into keys as size * 4 +
// style, so they must stay within 0 to 3.
enum class FontStyle { Normal = 0, Bold = 1, Italic = 2, BoldAndItalic = 3 };

template <>
struct EnumNames<FontStyle> {
  static constexpr bool flags = false;
  static constexpr EnumName<FontStyle> table[] = {{"Normal", FontStyle::Normal},
                                                  {"Bold", FontStyle::Bold},
                                                  {"Italic", FontStyle::Italic},
                                                  {"BoldAndItalic", FontStyle::BoldAndItalic}};
};

}  // namespace tw
