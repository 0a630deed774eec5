#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/EnumNames.hpp"
#include "engine/math/Color.hpp"
#include "engine/ui/Graphic.hpp"

namespace tw {

class Sprite;  // engine/render/Sprite.hpp

enum class ImageType { Simple = 0, Filled = 3 };

template <>
struct EnumNames<ImageType> {
  static constexpr bool flags = false;
  static constexpr EnumName<ImageType> table[] = {{"Simple", ImageType::Simple}, {"Filled", ImageType::Filled}};
};

// An image widget: a sprite tinted by a colour (no sprite: a plain rectangle of the colour); a
// filled image shows `fillAmount` (0..1) of its rectangle from the left.
class Image : public Graphic {
 public:
  Ref<Sprite> sprite;
  ImageType type = ImageType::Simple;

  [[nodiscard]] float fillAmount() const { return fillAmount_; }
  void setFillAmount(float f);

 private:
  float fillAmount_ = 1.0f;
  friend struct ImageFields;
};

}  // namespace tw
