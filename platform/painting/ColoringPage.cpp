/*
 * Turns presses and finger movement on a UI object into strokes and fills on a PaintCanvas, and
 * keeps that canvas in step with its saved page. The canvas is loaded on demand, when there is
 * none or the wanted name has changed. A press starts a stroke, Update extends it or does the
 * fill, and the release ends it and saves. Changes are noted in dirty_, which saveIfChanged turns
 * into a new thumbnail and a file write. A use counter shared by all pages decides which hidden
 * canvases are given back first.
 */
#include "platform/painting/ColoringPage.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/content/AssetStore.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/input/Input.hpp"
#include "engine/render/Sprite.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "platform/painting/GloabalVariable.hpp"
#include "platform/painting/OutlineArt.hpp"
#include "platform/painting/PageThumbnails.hpp"
#include "platform/painting/PaintSettings.hpp"

namespace tw {

ColoringPage::~ColoringPage() = default;

void ColoringPage::Awake() {
  // The image catches the presses from the start, before the canvas exists.
  if (!gameObject()->GetComponent<Image>()) gameObject()->AddComponent<Image>();
}

std::string ColoringPage::wantedName() const { return pictureName.empty() ? objectName() : pictureName; }

void ColoringPage::load(const std::string& name) {
  // Must come before the name changes: the canvas still holds the old picture, which has to be
  // written under its old name.
  saveIfChanged();
  loadedName_ = name;
  if (canvasWidth <= 0 || canvasHeight <= 0 || canvasWidth > Texture2D::kMaxSide ||
      canvasHeight > Texture2D::kMaxSide) {
    canvas_.reset();
    return;
  }
  if (!canvas_ || canvas_->width() != canvasWidth || canvas_->height() != canvasHeight)
    canvas_ = std::make_unique<PaintCanvas>(canvasWidth, canvasHeight);
  AssetStore* assets = world().module<AssetStore>();
  const std::filesystem::path root = assets ? assets->root() : std::filesystem::path(TW_ASSETS_DIR);
  if (auto outline = OutlineArt::render(root, name, canvasWidth, canvasHeight)) {
    // This resets every pixel to the blank page and drops the undo steps, so a reused canvas keeps
    // nothing of the previous picture. The saved pixels have to be loaded after it, or they would
    // be wiped.
    canvas_->setOutline(*outline);
  } else {
    // A page without its picture is still a blank page to paint on.
    Debug::LogWarning("Coloring page \"" + name + "\": no outline picture " + OutlineArt::file(root, name).string());
    Texture2D none(canvasWidth, canvasHeight);
    canvas_->setOutline(none);
  }
  Texture2D saved(canvasWidth, canvasHeight);
  // With any other result the blank page set up above stays.
  if (pageStoreOf(world()).load(name, saved) == PageStore::LoadResult::Loaded) canvas_->loadPixels(saved);
  dirty_ = false;
  // The sprite shares the canvas's texture, so later strokes show without making a new sprite.
  sprite_ = std::make_unique<Sprite>(name, canvas_->sharedTexture());
  Image* img = gameObject()->GetComponent<Image>();
  if (!img) img = gameObject()->AddComponent<Image>();
  img->sprite = sprite_.get();
  releaseIdleCanvases();
}

void ColoringPage::releaseCanvas() {
  if (!canvas_) return;
  pressed_ = false;
  // A stroke still open is ended first, so that its paint counts as a change and is saved before
  // the canvas goes.
  if (canvas_->endStroke()) dirty_ = true;
  saveIfChanged();
  // Only this page's own sprite is taken off the image, and before it is destroyed; another sprite
  // put there stays.
  if (Image* img = gameObject()->GetComponent<Image>(); img && img->sprite.get() == sprite_.get())
    img->sprite = nullptr;
  sprite_.reset();
  canvas_.reset();
  loadedName_.clear();
}

// A page is a few megabytes: a book whose every page was opened once keeps only the latest few.
void ColoringPage::releaseIdleCanvases() {
  lastUse_ = ++useCounter_;
  std::vector<ColoringPage*> idle;
  for (ColoringPage* p : world().FindObjectsOfType<ColoringPage>(true))
    if (p != this && p->canvas_ && !p->isActiveAndEnabled()) idle.push_back(p);
  if (static_cast<int>(idle.size()) <= kKeptHiddenCanvases) return;
  std::sort(idle.begin(), idle.end(),
            [](const ColoringPage* a, const ColoringPage* b) { return a->lastUse_ < b->lastUse_; });
  // Oldest use first: with 5 idle pages and 3 kept, i runs over 0 and 1, so the two longest unused
  // are released.
  for (std::size_t i = 0; i + kKeptHiddenCanvases < idle.size(); ++i) idle[i]->releaseCanvas();
}

PaintCanvas* ColoringPage::canvas() {
  const std::string name = wantedName();
  if (!canvas_ || name != loadedName_) load(name);
  return canvas_.get();
}

// Maps linearly between two opposite corners of the widget. With the left edge at 100, a width of
// 512 and a page 1024 wide, screen x 356 gives 256 / 512 * 1024 = 512. The result is not clamped:
// a point outside the widget lands outside the page, and the canvas has to cope with it.
Vector2 ColoringPage::toPage(Vector2 screen) const {
  if (!canvas_) return {};
  const auto* rt = dynamic_cast<const RectTransform*>(transform());
  if (!rt) return {};
  Vector3 c[4];
  rt->GetWorldCorners(c);
  const float w = c[2].x - c[0].x, h = c[2].y - c[0].y;
  if (w == 0.0f || h == 0.0f) return {};
  return {(screen.x - c[0].x) / w * static_cast<float>(canvas_->width()),
          (screen.y - c[0].y) / h * static_cast<float>(canvas_->height())};
}

void ColoringPage::OnPointerDown(PointerEventData& e) {
  PaintCanvas* cv = canvas();
  if (!cv) return;
  pressed_ = true;
  pressedThisFrame_ = true;
  pressAt_ = toPage(e.position);
  // Starting a stroke lays no paint yet. The first dab comes from Update, once the moving flag has
  // been checked. The bucket opens no stroke; it fills from Update at pressAt_.
  if (PaintSettings::tool != PaintTool::Bucket)
    cv->beginStroke(PaintSettings::tool, PaintSettings::color, PaintSettings::brushSize, pressAt_);
}

void ColoringPage::Update() {
  PaintCanvas* cv = canvas();
  const bool pressFrame = pressedThisFrame_;
  // Cleared before the early returns, so a bucket press made during a gesture is dropped and does
  // not fill on a later frame.
  pressedThisFrame_ = false;
  if (!cv || !pressed_) return;
  if (GloabalVariable::m_IsMovingOrZooming) {
    // A pinch whose first finger landed a frame or two before the second has already laid a
    // dab: the gesture takes its stroke back, so moving the picture leaves no paint.
    if (cv->strokePainted()) cv->cancelStroke();
    return;
  }
  if (PaintSettings::tool == PaintTool::Bucket) {
    // A fill is a tap: only the frame of the press fills, at the press.
    if (pressFrame && cv->fill(static_cast<int>(std::floor(pressAt_.x)), static_cast<int>(std::floor(pressAt_.y)),
                               PaintSettings::color) > 0)
      dirty_ = true;
    return;
  }
  // After cancelStroke the stroke is closed, so a finger that stays down paints nothing more until
  // the next press.
  if (cv->strokeActive()) cv->strokeTo(toPage(Input::mousePosition().xy()));
}

void ColoringPage::OnPointerUp(PointerEventData&) {
  pressed_ = false;
  // Uses canvas_ and not canvas(), so that a release never loads a page.
  if (canvas_ && canvas_->endStroke()) dirty_ = true;
  saveIfChanged();
}

bool ColoringPage::Undo() { return stepHistory(&PaintCanvas::undo); }

bool ColoringPage::Redo() { return stepHistory(&PaintCanvas::redo); }

// Shared body of Undo and Redo, which differ only in the canvas method passed in. An open stroke
// is ended first, so undoing with a finger down takes back that very stroke. The page is saved
// even when the step itself finds nothing, if ending the stroke changed it.
bool ColoringPage::stepHistory(bool (PaintCanvas::*step)()) {
  PaintCanvas* cv = canvas();
  if (!cv) return false;
  if (cv->endStroke()) dirty_ = true;
  pressed_ = false;
  const bool changed = (cv->*step)();
  if (changed) dirty_ = true;
  saveIfChanged();
  return changed;
}

void ColoringPage::ClearPage() {
  PaintCanvas* cv = canvas();
  if (!cv) return;
  pressed_ = false;
  if (cv->clear()) dirty_ = true;
  saveIfChanged();
}

void ColoringPage::saveIfChanged() {
  if (!dirty_ || !canvas_ || loadedName_.empty()) return;
  dirty_ = false;
  // The thumbnail is drawn from the live texture and does not depend on the file write. Without an
  // asset store it is skipped and the page is still written.
  if (AssetStore* assets = world().module<AssetStore>()) PageThumbnails::show(*assets, loadedName_, canvas_->texture());
  pageStoreOf(world()).save(loadedName_, canvas_->texture());
}

void ColoringPage::OnDisable() {
  lastUse_ = ++useCounter_;  // hidden just now: the last to be given back
  pressed_ = false;
  // Hiding the page in mid-stroke ends the stroke here, so its paint becomes an undo step and is
  // saved.
  if (canvas_ && canvas_->endStroke()) dirty_ = true;
  saveIfChanged();
}

void ColoringPage::OnDestroy() { saveIfChanged(); }

void ColoringPage::OnApplicationPause(bool paused) {
  if (paused) saveIfChanged();
}

void ColoringPage::OnApplicationQuit() { saveIfChanged(); }

ColoringPage* ColoringPage::shown(World& world) { return world.FindObjectOfType<ColoringPage>(); }

}  // namespace tw
