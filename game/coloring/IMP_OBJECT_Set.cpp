/*
 * Runs the coloring screen from one ordered list of names. Start fills the list, then gives entry
 * i to both thumbnail i and page i, so a click can find its page by name; the list must therefore
 * be filled before the naming steps. Layout sizes are read from FloatingText's statics, and each
 * page switch first puts the frame back at rest.
 */
#include "game/coloring/IMP_OBJECT_Set.hpp"

#include "engine/content/AssetStore.hpp"
#include "engine/core/World.hpp"
#include "game/coloring/CanvasObjectManipulation.hpp"
#include "game/kits/FloatingText.hpp"
#include "game/shell/ZU_SceneManager.hpp"
#include "platform/painting/ColoringPage.hpp"
#include "platform/painting/OutlineArt.hpp"
#include "platform/painting/PageStore.hpp"
#include "platform/painting/PageThumbnails.hpp"

namespace tw {

namespace {
void showPaintControls(IMP_OBJECT_Set& s, bool on) {
  s.m_ColorRollerGM->SetActive(on);
  s.m_CanRollerGM->SetActive(on);
  s.m_BrushRollerGM->SetActive(on);
  s.m_DrawingPanelGM->SetActive(on);
  s.m_ColorPanelGM->SetActive(on);
  s.m_ExportGM->SetActive(on);
}

// The size the book's pages share, which a saved page must have to show in its thumbnail.
ImageSize pageSizeOf(const Transform* pages) {
  // The first child with a ColoringPage speaks for them all; no parent or no such child gives a
  // default size.
  if (pages)
    for (const Transform* t : pages->children())
      if (const auto* page = t->gameObject()->GetComponent<ColoringPage>())
        return {page->canvasWidth, page->canvasHeight};
  return {};
}

RectTransform& rectOf(GameObject& go) {
  auto* rt = dynamic_cast<RectTransform*>(go.transform());
  if (!rt) throw MissingReferenceException(go.name() + " has no rectangle transform");
  return *rt;
}
}  // namespace

IMP_OBJECT_Set::IMP_OBJECT_Set() {
  invokable("setItemAsPerResolution", [this] { setItemAsPerResolution(); });
}

void IMP_OBJECT_Set::Start() {
  populateAllFileNames();
  setDrawingItem();
  setColorBook_Names();
  // After the floating text has chosen the device's layout values.
  Invoke("setItemAsPerResolution", kLayoutDelay);
  m_MoreAppsGM->SetActive(false);
  m_Drawing_GM->SetActive(false);
  m_Color_GM->SetActive(false);
}

// Gives "_1" to "_12" at indices 0 to 11, then "1" to "34" at 12 to 45. Child order is matched to
// this order, and a second call would append all 46 again.
void IMP_OBJECT_Set::populateAllFileNames() {
  for (int i = 1; i <= 12; ++i) AllSpriteNames.push_back("_" + std::to_string(i));
  for (int i = 1; i <= 34; ++i) AllSpriteNames.push_back(std::to_string(i));
}

Sprite* IMP_OBJECT_Set::LoadSprite(std::string_view path) {
  if (Sprite* s = Resources::Load<Sprite>(path)) return s;
  // The thumbnails are drawn, from the saved pages and the outline pictures, the first time one
  // is missing.
  AssetStore* store = world().module<AssetStore>();
  // If the first outline's thumbnail loads, the set is already installed and this path is simply
  // unknown, so nothing is drawn again.
  if (!store || !path.starts_with(PageThumbnails::kPrefix) ||
      Resources::Load<Sprite>(std::string(PageThumbnails::kPrefix) + OutlineArt::names().front()))
    return nullptr;
  PageThumbnails::install(*store, pageStoreOf(world()).folder(), pageSizeOf(CB_GM_SET.get()));
  return Resources::Load<Sprite>(path);
}

void IMP_OBJECT_Set::setDrawingItem() {
  std::size_t i = 0;
  for (Transform* item : zu_DrawingSetParentTransfrorm->children()) {
    // Each item needs a child that has a child of its own: the picture sits two levels down.
    Transform* image = item->GetChild(0)->GetChild(0);
    const std::string name = i < AllSpriteNames.size() ? AllSpriteNames[i] : std::string();
    if (auto* img = image->gameObject()->GetComponent<Image>())
      img->sprite = LoadSprite(std::string(PageThumbnails::kPrefix) + name);
    // DrawingClick reads this name back to choose the page.
    image->gameObject()->setName(name);
    ++i;
  }
}

void IMP_OBJECT_Set::setColorBook_Names() {
  std::size_t i = 0;
  for (Transform* page : CB_GM_SET->children()) {
    page->gameObject()->setName(i < AllSpriteNames.size() ? AllSpriteNames[i] : std::string());
    ++i;
  }
}

void IMP_OBJECT_Set::frameReset() {
  // The page inside the frame leaves its pan and zoom too.
  if (auto* view = m_ColoringBookShape->GetComponentInChildren<CanvasObjectManipulation>(true)) view->resetView();
  const float s = FloatingText::m_ColoringBookShape_Scale_Y;
  m_ColoringBookShape->transform()->setLocalScale({s, s, s});
  RectTransform& rt = rectOf(*m_ColoringBookShape);
  const Rect r = rt.rect();
  // Passing the current width and height back moves the frame to its inset without resizing it.
  rt.SetInsetAndSizeFromParentEdge(RectTransform::Edge::Left, kFrameInset, r.width);
  rt.SetInsetAndSizeFromParentEdge(RectTransform::Edge::Top, kFrameInset, r.height);
}

void IMP_OBJECT_Set::initialise_ColorBook(const std::string& name) {
  frameReset();
  // All pages go off before one comes on, so at most one shows, and an unknown name leaves none.
  for (Transform* page : CB_GM_SET->children()) page->gameObject()->SetActive(false);
  for (Transform* page : CB_GM_SET->children())
    if (page->gameObject()->name() == name) {
      page->gameObject()->SetActive(true);
      break;
    }
}

void IMP_OBJECT_Set::resetImage() { frameReset(); }

void IMP_OBJECT_Set::ActivateFirstImage() { initialise_ColorBook("_1"); }

// Sets absolute values rather than multiplying, so running it again with the same statics changes
// nothing.
void IMP_OBJECT_Set::setItemAsPerResolution() {
  const float c = FloatingText::m_ColoringBookShape_Scale_Y;
  m_ColoringBookShape->transform()->setLocalScale({c, c, c});
  const float d = FloatingText::m_DrawingPanelScale_Y;
  m_DrawingRectTr->setLocalScale({d, d, m_DrawingRectTr->localScale().z});
  // m_DrawingPanelTop_Y goes in as the panel's height; the distance from the top is the fixed
  // kFrameInset.
  m_DrawingRectTr->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Top, kFrameInset,
                                                 FloatingText::m_DrawingPanelTop_Y);
  m_ColorRectTr->setLocalPosition({0.0f, FloatingText::m_ColorPanelBottom_Y, 0.0f});
  const float r = FloatingText::m_RollingGM_SET_Scale_Y;
  m_RollObj->transform()->setLocalScale({r, r, 0.0f});
}

void IMP_OBJECT_Set::Activate_PaintControl() { showPaintControls(*this, true); }
void IMP_OBJECT_Set::Deactivate_PaintControl() { showPaintControls(*this, false); }

}  // namespace tw
