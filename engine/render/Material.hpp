#pragma once

#include "engine/core/Object.hpp"
#include "engine/math/Color.hpp"

namespace tw {

// A shared surface description; every renderer that uses it shows its colour, so recolouring a
// material recolours all of them.
class Material final : public Object {
 public:
  explicit Material(std::string name = "Material", Color c = Color::white()) : Object(std::move(name)), color(c) {}
  Color color;
};

}  // namespace tw
