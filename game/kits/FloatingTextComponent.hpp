#pragma once

#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/Coroutine.hpp"
#include "engine/math/AnimationCurve.hpp"
#include "engine/math/Gradient.hpp"
#include "engine/math/Vector2.hpp"
#include "engine/math/Vector3.hpp"
#include "engine/render/Camera.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Outline.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "game/kits/ScriptableText.hpp"

namespace tw {

// One pooled text object: shows one message in one style, animates itself for the style's
// duration and then deactivates, which hands it back to its pool. Every step keeps the message
// on screen: a message wider than the screen is drawn smaller, one near an edge moves in.
class FloatingTextComponent : public Component {
 public:
  Ref<Text> text;
  Ref<Image> icon;
  Ref<RectTransform> rectTransform;
  float amount = 0.0f;
  float fontSize = 0.0f;
  Vector3 startPosition;
  AnimationCurve animCurveX;
  AnimationCurve animCurveY;
  AnimationCurve fontSizeAnimCurve;
  float animDuration = 0.0f;
  Gradient colorGradient;
  Ref<Outline> outline;
  Ref<Camera> cam;
  Vector2 animationDirection;
  bool onScreen = false;

  // Widgets still unset are found on the object or below it, each time it becomes active.
  void OnEnable() override;

  // Configures the object for one message and starts its animation (first step inside the call).
  void Initialize(const ScriptableText& sct, const Vector3& pos, const std::string& sctText, Camera* targetCam);

 private:
  Coroutine AnimateTextComponent();
  void fitOnScreen(Text& txt);

  // Between the message and the screen's edges, a share of the screen's shorter side.
  static constexpr float kScreenMargin = 0.03f;
};

}  // namespace tw
