/*
 * Builds a ring picture the size of the control once at start, parents it under the control, and
 * from then on switches the ring and the control's scale together. Update polls the shared
 * PaintSettings each frame through chosen, and calls show only when the answer differs from the
 * one last applied. Start must read the resting scale before its first show, because show
 * overwrites the live one.
 */
#include "platform/painting/ChosenMark.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/World.hpp"
#include "engine/render/Texture2D.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "platform/painting/PaintSettings.hpp"
#include "platform/painting/PaletteColor.hpp"

namespace tw {

namespace {

// The ring for a control of w x h canvas units: opaque bands along the edges, clear inside.
std::shared_ptr<Texture2D> ringPicture(int w, int h) {
  auto tex = std::make_shared<Texture2D>(w, h, false, "ChosenRing");
  std::uint8_t* px = tex->data().data();
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // Distance in pixels to the nearest side, 0 on the outermost row. With bands of 6 and 4,
      // distances 0 to 5 are dark, 6 to 9 white, and from 10 on the pixel is left alone.
      const int edge = std::min({x, y, w - 1 - x, h - 1 - y});
      std::uint8_t* p =
          px + (static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)) * 4;
      if (edge < ChosenMark::kDarkBand) {
        p[0] = 0x26, p[1] = 0x32, p[2] = 0x38, p[3] = 0xFF;
      } else if (edge < ChosenMark::kDarkBand + ChosenMark::kLightBand) {
        p[0] = p[1] = p[2] = p[3] = 0xFF;
      }
    }
  tex->Apply();
  return tex;
}

}  // namespace

void ChosenMark::Start() {
  restScale_ = transform()->localScale();
  const Rect r = RectTransform::rectOf(*transform());
  // At least one pixel each way, so a control with a collapsed rectangle still gets a ring
  // texture.
  const int w = std::max(1, static_cast<int>(std::lround(r.width)));
  const int h = std::max(1, static_cast<int>(std::lround(r.height)));
  ringSprite_ = std::make_unique<Sprite>("ChosenRing", ringPicture(w, h));
  GameObject* go = world().CreateGameObject("ChosenRing", std::make_unique<RectTransform>());
  auto* rt = static_cast<RectTransform*>(go->transform());
  rt->SetParent(transform(), false);
  rt->SetSiblingIndex(0);  // under the control's label
  rt->setAnchorMin({0.0f, 0.0f});
  rt->setAnchorMax({1.0f, 1.0f});
  rt->setSizeDelta({0.0f, 0.0f});
  auto* img = go->AddComponent<Image>();
  img->sprite = ringSprite_.get();
  // The ring lies over the whole control, so it must let presses through to it.
  img->raycastTarget = false;
  ring_ = go;
  show(chosen());
}

void ChosenMark::Update() {
  if (const bool on = chosen(); shown_ != on) show(on);
}

bool ChosenMark::chosen() const {
  switch (setting) {
    case Setting::Color: {
      const auto* swatch = gameObject()->GetComponent<PaletteColor>();
      return swatch && swatch->color == PaintSettings::color;
    }
    case Setting::Tool:
      return tool == PaintSettings::tool;
    case Setting::BrushSize:
      return brushSize == PaintSettings::brushSize;
  }
  return false;
}

void ChosenMark::show(bool on) {
  shown_ = on;
  if (ring_) ring_->SetActive(on);
  // Worked out from the resting scale, not the current one, so repeated calls do not add up.
  transform()->setLocalScale(on ? restScale_ * raisedScale : restScale_);
}

}  // namespace tw
