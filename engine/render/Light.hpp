#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/EnumNames.hpp"
#include "engine/math/Color.hpp"

namespace tw {

enum class LightType { Spot = 0, Directional = 1, Point = 2 };

template <>
struct EnumNames<LightType> {
  static constexpr bool flags = false;
  static constexpr EnumName<LightType> table[] = {
      {"Spot", LightType::Spot}, {"Directional", LightType::Directional}, {"Point", LightType::Point}};
};

// A light source. Drawing uses the first enabled directional light, shining along its object's
// forward axis; point and spot lights are kept as state only.
class Light : public Component {
 public:
  LightType type = LightType::Directional;
  Color color = Color::white();
  float intensity = 1.0f;
};

}  // namespace tw
