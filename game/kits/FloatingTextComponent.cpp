/*
 * Initialize copies a style into the widgets and fields, then starts a coroutine that recolours,
 * resizes and places the text every frame. Each step puts the object at its anchor, offsets the
 * text within it and lets fitOnScreen correct the result. When time runs out the text is reset and
 * the object deactivated, the sign by which the pool knows it is free.
 */
#include "game/kits/FloatingTextComponent.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/World.hpp"
#include "engine/math/Mathf.hpp"

namespace tw {

namespace {

// How far a box centred at `centre`, `half` either side, must move to lie between lo and hi
// (centred between them when it is wider).
float shiftInto(float centre, float half, float lo, float hi) {
  // Tested first, since a box wider than the range would cross both edges and the tests below
  // would mend only one.
  if (2.0f * half >= hi - lo) return (lo + hi) * 0.5f - centre;
  // With lo 30 and hi 970, a box of half 50 centred at 20 begins at -30 and has to move by 60.
  if (centre - half < lo) return lo - (centre - half);
  if (centre + half > hi) return hi - (centre + half);
  return 0.0f;
}

}  // namespace

void FloatingTextComponent::OnEnable() {
  GameObject* go = gameObject();
  if (!text) text = go->GetComponentInChildren<Text>(true);
  if (!icon) icon = go->GetComponentInChildren<Image>(true);
  if (!outline) outline = go->GetComponentInChildren<Outline>(true);
  // Stays null when the object has a plain transform.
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
  // The final font size, not the difference: a size of 20 with an increase of 10 stores 30.
  amount = static_cast<float>(sct.fontSize + sct.increaseAmount);
  text->fontSize = sct.fontSize;

  colorGradient = sct.colorGradient;
  fontSizeAnimCurve = sct.fontSizeAnimation;
  animCurveX = sct.animCurveX;
  animCurveY = sct.animCurveY;

  const float endX = animCurveX.keys().empty() ? 0.0f : animCurveX.keys().back().time;
  const float endY = animCurveY.keys().empty() ? 0.0f : animCurveY.keys().back().time;
  // The longer of the two movement curves sets the duration, and an empty curve counts as 0. If
  // both are empty, the animation loop is skipped and the object is handed back at once.
  animDuration = endX >= endY ? endX : endY;

  Vector3 anchor = pos;
  onScreen = sct.onScreen;
  // On-screen styles replace the caller's position with their own.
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
  // The icon keeps its own colour; only its alpha follows the text, so both fade together.
  Color iconColor = icon ? icon->color : Color::white();
  while (t < T) {
    const float a = animCurveX.Evaluate(t);
    const float b = animCurveY.Evaluate(t);
    Text& txt = *text;
    if (amount != 0.0f) {
      const float c = fontSizeAnimCurve.Evaluate(t);
      // The curve blends from the start size to the final one: from 20 to 30, a curve value of 0.5
      // gives 25. Clamping stops a curve from overshooting either end.
      txt.fontSize = static_cast<int>(fontSize + Mathf::Clamp01(c) * (amount - fontSize));
    }
    txt.color = colorGradient.Evaluate(t);
    iconColor.a = txt.color.a;
    if (Image* img = icon.get()) img->color = iconColor;

    // Behind the camera (as projected by the last step): hand the object back after this step.
    Transform* self = transform();
    if (self->position().z < 0.0f) gameObject()->SetActive(false);

    // Placing the object afresh each step follows the camera and also drops the shift fitOnScreen
    // added last time, so corrections do not add up.
    self->setPosition(onScreen ? startPosition : cam->WorldToScreenPoint(startPosition));
    // The curves give a share of the full travel: a direction of 80 upwards at a curve value of
    // 0.25 lifts the text by 20.
    txt.transform()->setLocalPosition(
        {Mathf::Clamp01(a) * animationDirection.x, Mathf::Clamp01(b) * animationDirection.y, 0.0f});
    fitOnScreen(txt);
    // Enabled only once placed and fitted, because the previous message left the text disabled.
    txt.setEnabled(true);

    // Time advances after the step, so the first one shows the curves at 0.
    t += Time::deltaTime();
    co_await nextFrame();
  }
  // Leaves the text hidden and centred for the next message. Deactivation comes last because it
  // frees the object.
  text->setEnabled(false);
  text->transform()->setLocalPosition({0.0f, 0.0f, 0.0f});
  gameObject()->SetActive(false);
}

// Positions here are in pixels but text sizes are in canvas units, so k converts between them. The
// font is shrunk first, since the shift depends on the final size.
void FloatingTextComponent::fitOnScreen(Text& txt) {
  const float k = txt.transform()->lossyScale().x;  // pixels a canvas unit
  const auto& screen = world().screen();
  const float w = static_cast<float>(screen.width), h = static_cast<float>(screen.height);
  // Without a usable scale or screen the text is left alone, which also keeps k from being a zero
  // divisor below.
  if (k <= 0.0f || w <= 0.0f || h <= 0.0f) return;
  // On a 1080 by 1920 screen this is 32.4 pixels at each edge.
  const float margin = kScreenMargin * std::min(w, h);
  Vector2 pad{0.0f, 0.0f};  // the outline, both sides, canvas units
  if (const Outline* ol = outline.get(); ol && ol->enabled())
    pad = {2.0f * std::fabs(ol->effectDistance.x), 2.0f * std::fabs(ol->effectDistance.y)};
  const float room = (w - 2.0f * margin) / k;
  Vector2 size = txt.preferredSize(k) + pad;
  // Glyphs do not scale exactly with the size: shrink again until the line fits.
  for (int tries = 0; size.x > room && txt.fontSize > 1 && tries < 4; ++tries) {
    // The outline does not shrink with the font, so it is taken off both sides. With room 500, pad
    // 4 and width 624 the ratio is 496 / 620 = 0.8, turning size 40 into 32.
    const float ratio = (room - pad.x) / std::max(1.0f, size.x - pad.x);
    // Each pass drops at least one size, even if the ratio rounds to no change, and never goes
    // below 1. Text still too wide after four passes ends up centred by shiftInto.
    txt.fontSize = std::max(1, std::min(txt.fontSize - 1, static_cast<int>(static_cast<float>(txt.fontSize) * ratio)));
    size = txt.preferredSize(k) + pad;
  }
  // The template centres the message on its own transform.
  const Vector3 c = txt.transform()->position();
  const float dx = shiftInto(c.x, size.x * k * 0.5f, margin, w - margin);
  const float dy = shiftInto(c.y, size.y * k * 0.5f, margin, h - margin);
  // The whole object moves, not just the text, so the text keeps its animated offset.
  if (dx != 0.0f || dy != 0.0f) transform()->setPosition(transform()->position() + Vector3{dx, dy, 0.0f});
}

}  // namespace tw
