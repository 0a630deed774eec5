/*
 * Start turns the screen size into a style list and five shared layout values, then builds one
 * holder and one pool per style. To show a message, a free object is claimed from the style's
 * pool, a jittered anchor is worked out and the rest is left to the object's own component. Style,
 * holder and pool share one index, so the order of the style list must not change after Start.
 */
#include "game/kits/FloatingText.hpp"

#include <cstdint>
#include <string>

#include "engine/content/Instantiate.hpp"
#include "engine/core/Application.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/World.hpp"
#include "engine/ui/RectTransform.hpp"

namespace tw {

namespace {

struct Resolution {
  int w, h;
};

// One layout shared by several exact width and height pairs; a swapped pair does not match.
struct ExactRow {
  std::vector<Resolution> sizes;
  FloatingText::DeviceLayout layout;
};

// An empty value makes Start skip that layout static, so it keeps what it had.
constexpr std::optional<float> kKeep = std::nullopt;

using Values = std::array<std::optional<float>, 5>;
// The five positions follow the order of the pointer array in Start: rolling scale, book shape
// scale, drawing panel scale, drawing panel top, color panel bottom. Reordering one without the
// other would write values to the wrong static.
constexpr Values kPhone{0.75f, 0.9f, 0.75f, -50.0f, 0.0f};
constexpr Values kKeepAll{kKeep, kKeep, kKeep, kKeep, kKeep};

const std::vector<ExactRow>& exactRows() {
  static const std::vector<ExactRow> rows = {
      {{{1242, 2688}, {1125, 2436}, {828, 1792}, {1170, 2532}, {1080, 2340}, {1284, 2778}}, {0, "iPhoneX", kPhone}},
      {{{1536, 2048}, {1668, 2224}, {2048, 2732}, {768, 1024}, {1200, 1600}, {1620, 2160}, {1640, 2360}, {1668, 2388}},
       {1, "iPad", {0.75f, 0.7f, 0.5f, -50.0f, 0.0f}}},
      {{{1242, 2208}}, {2, "iPhone7", kPhone}},
      {{{800, 1000}}, {1, nullptr, kKeepAll}},
      {{{720, 1520}}, {1, nullptr, kPhone}},
      {{{1080, 1920}}, {1, nullptr, {kKeep, 0.9f, 0.8f, -50.0f, kKeep}}},
      {{{1080, 2160}}, {1, nullptr, kKeepAll}},
      {{{1440, 2560}}, {1, nullptr, {kKeep, 0.9f, 0.9f, -50.0f, kKeep}}},
      {{{1440, 2960}}, {1, nullptr, kKeepAll}},
  };
  return rows;
}

// Both bounds inclusive.
bool within(std::int64_t r, int h, int d) { return r >= h - d && r <= h + d; }

}  // namespace

// The layout values are reset too, because a layout with empty entries would otherwise inherit
// numbers from an earlier run.
void FloatingText::resetStatics() {
  instance = nullptr;
  m_RollingGM_SET_Scale_Y = 1.0f;
  m_ColoringBookShape_Scale_Y = 1.0f;
  m_DrawingPanelScale_Y = 1.0f;
  m_DrawingPanelTop_Y = 0.0f;
  m_ColorPanelBottom_Y = 0.0f;
}

FloatingText::DeviceLayout FloatingText::ChooseLayout(int width, int height) {
  for (const ExactRow& row : exactRows())
    for (const Resolution& r : row.sizes)
      if (r.w == width && r.h == height) return row.layout;

  // Each ratio in single precision, multiplied before it is divided, truncated toward zero: the
  // rows were tuned against exactly these values, so near-misses must fall the same way.
  const float w = static_cast<float>(width);
  const auto trunc = [](float v) { return static_cast<std::int64_t>(v); };
  // A width of 750 gives 1333.33, cut to 1333, so a height of 1334 still matches within the
  // tolerance of 1.
  if (within(trunc(w * 16.0f / 9.0f), height, 1)) return {3, "TRUE 1", kPhone};
  if (within(trunc(w * 18.0f / 9.0f), height, 1)) return {3, "TRUE 2", kPhone};
  // The wide tolerance makes neighbouring tests overlap on small screens, so their order decides.
  // A 400 by 600 screen is 3:2, yet it is taken here because 640 - 40 = 600.
  if (within(trunc(w * 16.0f / 10.0f), height, 40)) return {3, "TRUE 3", {0.75f, 0.9f, 0.5f, -50.0f, 0.0f}};
  if (within(trunc(w * 19.5f / 9.0f), height, 40)) return {3, "TRUE 4", kPhone};
  if (within(trunc(w * 3.0f * 0.5f), height, 40)) return {3, "TRUE 5", {0.75f, 0.7f, 0.5f, -50.0f, 0.0f}};
  if (within(trunc(w * 4.0f / 3.0f), height, 40)) return {3, "TRUE 6", {0.75f, 0.75f, 0.5f, -50.0f, 0.0f}};
  // Whatever matched nothing lands here, landscape sizes included. A 1080 by 2400 screen does too:
  // the 19.5:9 test expects 2340 and accepts up to 2380.
  return {3, "TRUE 7", {0.75f, 0.75f, 0.5f, -50.0f, 0.0f}};
}

void FloatingText::Start() {
  // The first manager to start stays the shared one; later ones still build their own pools.
  if (!instance) instance = this;

  const DeviceLayout layout = ChooseLayout(Screen::width(), Screen::height());
  if (layout.log) Debug::Log(layout.log);
  float* statics[5] = {&m_RollingGM_SET_Scale_Y, &m_ColoringBookShape_Scale_Y, &m_DrawingPanelScale_Y,
                       &m_DrawingPanelTop_Y, &m_ColorPanelBottom_Y};
  for (int i = 0; i < 5; ++i)
    if (layout.values[i]) *statics[i] = *layout.values[i];
  // ChooseLayout returns positions 0 to 3, and all ratio tests return 3, so an array with fewer
  // than four lists fails on such screens.
  if (layout.list < 0 || layout.list >= static_cast<int>(m_textTypeListArray.size()))
    throw IndexOutOfRangeException("FloatingText: no style list at position " + std::to_string(layout.list));
  // The list must be resolved before the pools are built, since its size and names drive
  // CreateParent.
  textTypeList = m_textTypeListArray[layout.list].require();

  // Holders come first because the pooled copies are instantiated beneath them.
  CreateParent();
  InitializePools();
}

void FloatingText::CreateParent() {
  const int n = textTypeList->listSize();
  objectPool = std::vector<ObjectPool>(n);
  for (int i = 0; i < n; ++i) {
    ObjectPool pool;
    GameObject* holder =
        world().CreateGameObject(textTypeList->GetName(i) + "Parent", std::make_unique<RectTransform>());
    // Local placement kept, so the canvas's scale reaches the texts as it reaches every widget.
    holder->transform()->SetParent(transform(), false);
    pool.poolHolder = holder->transform();
    objectPool[i] = std::move(pool);
  }
}

GameObject* FloatingText::addPooledObject(ObjectPool& pool) {
  GameObject* copy = Instantiate(objectToPool.require(), pool.poolHolder.require());
  // Both lists grow together to keep their indices aligned. The caller decides whether the copy is
  // left active, meaning taken, or switched off, meaning free.
  pool.gameObject.emplace_back(copy);
  pool.component.emplace_back(copy->GetComponent<FloatingTextComponent>());
  return copy;
}

void FloatingText::InitializePools() {
  for (ObjectPool& pool : objectPool)
    for (int k = 0; k < poolSize; ++k) addPooledObject(pool)->SetActive(false);
}

// Claims a text object and returns its position in the pool. Activation is the claim, so two calls
// in a row cannot get the same object. With two objects, both busy, a third is added and 2 is
// returned.
int FloatingText::GetIndex(int index) {
  if (index < 0 || index >= static_cast<int>(objectPool.size()))
    throw IndexOutOfRangeException("Index was outside the bounds of the array.");
  ObjectPool& pool = objectPool[index];
  for (std::size_t i = 0; i < pool.gameObject.size(); ++i) {
    GameObject* go = pool.gameObject[i].require();
    if (!go->activeInHierarchy()) {
      go->SetActive(true);
      return static_cast<int>(i);
    }
  }
  // Every object busy: the pool grows by one and keeps it.
  addPooledObject(pool)->SetActive(true);
  return static_cast<int>(pool.gameObject.size()) - 1;
}

void FloatingText::InitializeScriptableText(int listPosition, const Vector3& pos, const std::string& msg) {
  // Comes first because it also checks listPosition, which the lines below use unchecked.
  const int entry = GetIndex(listPosition);
  const ScriptableText& style = textTypeList->at(listPosition);
  const float rx = Random::Range(style.min.x, style.max.x);
  const float ry = Random::Range(style.min.y, style.max.y);
  // The random part is added to the fixed offset, and depth is untouched. With pos.x 2, offset 0.5
  // and a range of -1 to 1, the anchor's x falls between 1.5 and 3.5.
  const Vector3 anchor{pos.x + style.offset.x + rx, pos.y + style.offset.y + ry, pos.z};
  objectPool[listPosition].component[entry]->Initialize(style, anchor, msg, targetCamera.get());
}

void FloatingText::DisableAll() {
  const int n = textTypeList->listSize();
  for (int i = 0; i < n && i < static_cast<int>(objectPool.size()); ++i) {
    auto& objects = objectPool[i].gameObject;
    // Written as j + 1 because size() - 1 would wrap around on an empty pool. Of three objects, 0
    // and 1 are switched off.
    for (std::size_t j = 0; j + 1 < objects.size(); ++j)
      if (GameObject* go = objects[j].get()) go->SetActive(false);
  }
}

}  // namespace tw
