#pragma once

#include <string>

#include "engine/core/Object.hpp"
#include "engine/math/AnimationCurve.hpp"
#include "engine/math/Color.hpp"
#include "engine/math/Gradient.hpp"
#include "engine/math/Vector2.hpp"
#include "engine/math/Vector3.hpp"
#include "engine/render/Font.hpp"
#include "engine/render/Sprite.hpp"

namespace tw {

// One floating-text style, authored in a style list: font and size growth, colour over time,
// outline, optional icon, the path the text travels and (through its curves) how long it lives.
struct ScriptableText {
  std::string textTypeName;
  bool useIcon = false;
  Ref<Sprite> icon;
  Vector2 iconPosition{0.0f, 0.0f};
  Vector2 iconSize{64.0f, 64.0f};
  Vector2 offset{0.0f, 0.0f};
  Vector2 min{0.0f, 0.0f};
  Vector2 max{0.0f, 0.0f};
  bool onScreen = false;
  float xAxis = 0.5f;
  float yAxis = 0.5f;
  Vector2 animationDirection{0.0f, 0.0f};
  AnimationCurve animCurveX;
  AnimationCurve animCurveY;
  Ref<Font> font;
  int fontSize = 40;
  int increaseAmount = 0;
  AnimationCurve fontSizeAnimation;
  Gradient colorGradient;
  bool useOutline = false;
  Color outlineColor = Color::black();
  Vector2 outlineEffectDistance{1.0f, -1.0f};

  // The fixed screen point of an on-screen style, in pixels of the current screen.
  [[nodiscard]] Vector3 screenPosition() const;
};

}  // namespace tw
