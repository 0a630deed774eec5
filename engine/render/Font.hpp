#pragma once

#include <string>

#include "engine/core/Object.hpp"
#include "engine/render/FontStyle.hpp"

namespace tw {

// A font asset that text widgets can be given: the engine's face in one style. Content names it
// by path ("fonts/bold"); its file is {"style": 0..3} (normal, bold, italic, bold and italic).
class Font final : public Object {
 public:
  explicit Font(std::string name = "Font", FontStyle style = FontStyle::Normal)
      : Object(std::move(name)), style(style) {}
  FontStyle style;
};

}  // namespace tw
