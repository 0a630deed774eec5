#include "game/kits/FloatingTextComponent.hpp"

#include <algorithm>

#include "engine/core/GameObject.hpp"
#include "engine/core/Time.hpp"
#include "engine/math/Mathf.hpp"

namespace tw {

void FloatingTextComponent::OnEnable() {
  GameObject* go = gameObject();
  if (!text) text = go->GetComponentInChildren<Text>(true);
  if (!icon) icon = go->GetComponentInChildren<Image>(true);
  if (!outline) outline = go->GetComponentInChildren<Outline>(true);
  if (!rectTransform) rectTransform = dynamic_cast<RectTransform*>(go->transform());
}

void FloatingTextComponent::Initialize(const ScriptableText& sct, const Vector3& pos, const std::string& sctText,
                                       Camera* targetCam) {
  Outline& ol = *outline;
  ol.setEnabled(sct.useOutline);
  if (sct.useOutline) {
    ol.effectColor = sct.outlineColor;
    ol.effectDistance = sct.outlineEffectDistance;
  }
  cam = targetCam;
  text->font = sct.font;

  if (sct.useIcon) {
    Image& img = *icon;
    img.setEnabled(true);
    img.transform()->setLocalPosition({sct.iconPosition.x, sct.iconPosition.y, 0.0f});
    if (auto* rt = dynamic_cast<RectTransform*>(img.transform())) rt->setSizeDelta(sct.iconSize);
    img.sprite = sct.icon;
  }

  fontSize = static_cast<float>(sct.fontSize);
  amount = static_cast<float>(sct.fontSize + sct.increaseAmount);
  text->fontSize = sct.fontSize;

  colorGradient = sct.colorGradient;
  fontSizeAnimCurve = sct.fontSizeAnimation;
  animCurveX = sct.animCurveX;
  animCurveY = sct.animCurveY;

  const float endX = animCurveX.keys().empty() ? 0.0f : animCurveX.keys().back().time;
  const float endY = animCurveY.keys().empty() ? 0.0f : animCurveY.keys().back().time;
  animDuration = endX >= endY ? endX : endY;

  Vector3 anchor = pos;
  onScreen = sct.onScreen;
  if (onScreen) anchor = sct.screenPosition();
  startPosition = anchor;
  animationDirection = sct.animationDirection;

  text->text = sctText;
  gameObject()->SetActive(true);
  StartCoroutine(AnimateTextComponent());
}

Coroutine FloatingTextComponent::AnimateTextComponent() {
  float t = 0.0f;
  const float T = animDuration;
  Color iconColor = icon ? icon->color : Color::white();
  while (t < T) {
    const float a = animCurveX.Evaluate(t);
    const float b = animCurveY.Evaluate(t);
    Text& txt = *text;
    if (amount != 0.0f) {
      const float c = fontSizeAnimCurve.Evaluate(t);
      txt.fontSize = static_cast<int>(fontSize + Mathf::Clamp01(c) * (amount - fontSize));
    }
    txt.color = colorGradient.Evaluate(t);
    iconColor.a = txt.color.a;
    if (Image* img = icon.get()) img->color = iconColor;

    // Behind the camera (as projected by the last step): hand the object back after this step.
    Transform* self = transform();
    if (self->position().z < 0.0f) gameObject()->SetActive(false);

    self->setPosition(onScreen ? startPosition : cam->WorldToScreenPoint(startPosition));
    txt.transform()->setLocalPosition(
        {Mathf::Clamp01(a) * animationDirection.x, Mathf::Clamp01(b) * animationDirection.y, 0.0f});
    txt.setEnabled(true);

    t += Time::deltaTime();
    co_await nextFrame();
  }
  text->setEnabled(false);
  text->transform()->setLocalPosition({0.0f, 0.0f, 0.0f});
  gameObject()->SetActive(false);
}

}  // namespace tw
