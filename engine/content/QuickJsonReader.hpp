#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace tw {

// Reads well-formed content (comments allowed) into the same document nlohmann's parser makes,
// value for value and number for number: RapidJSON's event reader builds it, reading the text
// in well under half of the time nlohmann's lexer takes (building the document costs the same).
// Anything this reader does not accept, or might read otherwise than nlohmann (a NUL byte, a
// lone surrogate, a number that overflows), is nullopt, and nlohmann's parser reads it and says
// what is wrong, where.
std::optional<nlohmann::json> readJsonQuickly(const std::string& text);

}  // namespace tw
