/*
 * Builds the simulated ads from ordinary UI objects on one canvas, made on first need and kept
 * across scene loads. A full-screen panel is built anew for each show and destroyed on hide, while
 * the banner strip is built once and then switched on and off. The caller drives the countdown
 * through setCountdown, which also reveals the close button. Presses are handed back through
 * callbacks; a press does not take the panel down by itself, the caller does that with
 * hideFullScreen.
 */
#include "platform/ads/AdOverlay.hpp"

#include <cmath>
#include <memory>

#include "engine/core/World.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"

namespace tw {

namespace {

// The static_cast holds because the object is created with a RectTransform as its transform. Equal
// min and max anchors give a box of the given size; anchors {0, 0} to {1, 1} with size {0, 0} fill
// the parent.
RectTransform* rect(World& w, const std::string& name, Transform* parent, Vector2 anchorMin, Vector2 anchorMax,
                    Vector2 pivot, Vector2 position, Vector2 size) {
  GameObject* go = w.CreateGameObject(name, std::make_unique<RectTransform>());
  go->transform()->SetParent(parent, false);
  auto* rt = static_cast<RectTransform*>(go->transform());
  rt->setAnchorMin(anchorMin);
  rt->setAnchorMax(anchorMax);
  rt->setPivot(pivot);
  rt->setSizeDelta(size);
  rt->setAnchoredPosition(position);
  return rt;
}

Text* label(World& w, const std::string& name, Transform* parent, const std::string& text, int size, Color color) {
  RectTransform* rt = rect(w, name, parent, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  auto* t = rt->gameObject()->AddComponent<Text>();
  t->text = text;
  t->fontSize = size;
  t->color = color;
  t->fontStyle = FontStyle::Bold;
  // A press on the words has to reach the button behind them.
  t->raycastTarget = false;
  return t;
}

}  // namespace

// The objects belong to the world and end with it.
AdOverlay::~AdOverlay() = default;

void AdOverlay::ensureCanvas() {
  if (canvas_.get()) return;
  GameObject* go = world_->CreateGameObject("AdOverlay", std::make_unique<RectTransform>());
  auto* canvas = go->AddComponent<Canvas>();
  canvas->referenceResolution = {1080, 1920};
  canvas->matchWidthOrHeight = 0.5f;
  canvas->sortingOrder = 1000;  // above every canvas of the app
  world_->DontDestroyOnLoad(go);
  canvas_ = go;
}

void AdOverlay::showFullScreen(const std::string& title, std::function<void()> onClose, std::function<void()> onClick) {
  ensureCanvas();
  // A show while another panel is up replaces it, so at most one is tracked.
  hideFullScreen();
  Transform* root = canvas_->transform();
  RectTransform* panel = rect(*world_, "AdFullScreen", root, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  panel->gameObject()->AddComponent<Image>()->color = Color{0.08f, 0.08f, 0.12f, 1.0f};
  auto* body = panel->gameObject()->AddComponent<Button>();
  body->normalColor = Color::white();
  body->pressedColor = Color::white();
  if (onClick) body->AddListener(std::move(onClick));
  fullScreen_ = panel->gameObject();
  RectTransform* head = rect(*world_, "AdTitle", panel, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 200}, {900, 160});
  label(*world_, "Label", head, title, 80, Color::white());
  RectTransform* count =
      rect(*world_, "AdCountdown", panel, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {900, 120});
  countdown_ = label(*world_, "Label", count, "", 64, Color{1.0f, 0.8f, 0.0f, 1.0f});
  RectTransform* close = rect(*world_, "AdCloseButton", panel, {1, 1}, {1, 1}, {1, 1}, {-40, -40}, {140, 140});
  close->gameObject()->AddComponent<Image>()->color = Color{0.9f, 0.9f, 0.9f, 1.0f};
  auto* b = close->gameObject()->AddComponent<Button>();
  b->AddListener(std::move(onClose));
  label(*world_, "Label", close, "X", 72, Color::black());
  close_ = close->gameObject();
  // Stays hidden until setCountdown is called with no time left.
  close->gameObject()->SetActive(false);
}

void AdOverlay::setCountdown(double secondsLeft) {
  Text* t = countdown_.get();
  if (!t) return;
  // Rounds up, so the last second still reads 1: 4.2 gives 5 and 0.3 gives 1. The 1e-6 taken off
  // keeps clock noise from adding a second: 3.0000005 gives 3, not 4.
  const int s = static_cast<int>(std::ceil(std::max(secondsLeft, 0.0) - 1e-6));
  t->text = s > 0 ? "Ad closes in " + std::to_string(s) + " s" : "";
  if (GameObject* c = close_.get()) c->SetActive(s <= 0);
}

void AdOverlay::hideFullScreen() {
  if (GameObject* f = fullScreen_.get()) world_->Destroy(f);
  // Cleared at once, so fullScreenVisible turns false and a late setCountdown finds no text and
  // does nothing.
  fullScreen_ = nullptr;
  countdown_ = nullptr;
  close_ = nullptr;
}

void AdOverlay::setBannerVisible(bool visible, std::function<void()> onClick) {
  // Handled before ensureCanvas, so hiding a banner that was never shown creates no objects.
  if (!visible) {
    if (GameObject* b = banner_.get()) b->SetActive(false);
    return;
  }
  ensureCanvas();
  if (!banner_.get()) {
    // The strip keeps the onClick of the call that built it; later calls just make it visible
    // again.
    RectTransform* strip = rect(*world_, "AdBanner", canvas_->transform(), {0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, 150});
    auto* img = strip->gameObject()->AddComponent<Image>();
    img->color = Color::white();
    auto* b = strip->gameObject()->AddComponent<Button>();
    if (onClick) b->AddListener(std::move(onClick));
    label(*world_, "Label", strip, "Banner ad", 48, Color{0.3f, 0.3f, 0.3f, 1.0f});
    banner_ = strip->gameObject();
  }
  banner_->SetActive(true);
}

bool AdOverlay::fullScreenVisible() const { return fullScreen_.get() != nullptr; }

bool AdOverlay::bannerVisible() const {
  const GameObject* b = banner_.get();
  return b && b->activeSelf();
}

}  // namespace tw
