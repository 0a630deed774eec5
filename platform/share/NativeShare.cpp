/*
 * Records each share request as a line of JSON in a file, logs it, and shows it on a sheet built
 * from UI objects in the world. Share takes these steps in that order, and the small helpers at
 * the top create and place the sheet's objects. The sheet is found again by its name when the next
 * share replaces it; otherwise the close button removes it, or a timer in a headless run.
 */
#include "platform/share/NativeShare.hpp"

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/WorldService.hpp"
#include "engine/render/FontStyle.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"

namespace tw {

namespace {

GameObject* uiObject(World& world, const std::string& name, GameObject* parent) {
  GameObject* go = world.CreateGameObject(name, std::make_unique<RectTransform>());
  if (parent) go->transform()->SetParent(parent->transform(), false);
  return go;
}

// The cast is unchecked; it holds for objects made by uiObject, which gives each a RectTransform.
RectTransform& rect(GameObject* go) { return *static_cast<RectTransform*>(go->transform()); }

void stretch(GameObject* go) {
  RectTransform& r = rect(go);
  r.setAnchorMin({0, 0});
  r.setAnchorMax({1, 1});
  r.setSizeDelta({0, 0});
}

// A line of text across its parent, 40 units in from either side.
Text* label(World& world, GameObject* parent, const std::string& name, const std::string& text, int size, Vector2 pos,
            float height, const Color& color) {
  GameObject* go = uiObject(world, name, parent);
  RectTransform& r = rect(go);
  r.setAnchorMin({0, 0.5f});
  r.setAnchorMax({1, 0.5f});
  r.setAnchoredPosition(pos);
  // The width is the parent's less 80: 1000 units on a card 1080 wide.
  r.setSizeDelta({-80, height});
  auto* t = go->AddComponent<Text>();
  t->text = text;
  t->fontSize = size;
  t->color = color;
  // The close button's label lies over its image and must not take the press meant for the button.
  t->raycastTarget = false;
  return t;
}

}  // namespace

// An empty dataDir keeps no record, and a write seen to fail is only logged, so the sheet still
// shows.
void RecordingShare::appendRecord(const std::filesystem::path& dataDir, const std::string& jsonLine) {
  if (dataDir.empty()) return;
  std::ofstream out(dataDir / kFileName, std::ios::app | std::ios::binary);
  out << jsonLine << '\n';
  if (!out) Debug::LogWarning(std::string("Share: could not write ") + (dataDir / kFileName).string());
}

void RecordingShare::Share(const ShareRequest& request) {
  // Pairs that start with a string make this a JSON object, and dump escapes line breaks inside
  // the values, so a record stays on one line.
  const nlohmann::json line = {{"kind", "share"},
                               {"path", request.path},
                               {"type", request.type},
                               {"message", request.message},
                               {"title", request.title}};
  appendRecord(dataDir_, line.dump());
  Debug::Log("Share sheet \"" + request.title + "\": " + request.path);
  showSheet(request);
}

void RecordingShare::showSheet(const ShareRequest& request) {
  World& w = *world_;
  if (GameObject* old = w.Find("ShareSheet")) w.Destroy(old);
  GameObject* sheet = uiObject(w, "ShareSheet", nullptr);
  stretch(sheet);
  auto* canvas = sheet->AddComponent<Canvas>();
  canvas->sortingOrder = 50;
  // Laid out for a 1080x1920 screen and shrunk to fit any other whole, as the app's own canvases
  // are: in screen pixels, the message's long links ran off a narrow screen.
  canvas->referenceResolution = {1080, 1920};
  canvas->screenMatchMode = ScreenMatchMode::Shrink;
  sheet->AddComponent<Image>()->color = Color(0, 0, 0, 0.6f);

  GameObject* card = uiObject(w, "Card", sheet);
  RectTransform& cr = rect(card);
  cr.setAnchorMin({0, 0});
  cr.setAnchorMax({1, 0});
  cr.setPivot({0.5f, 0});
  // With anchors and pivot at the bottom edge, the card reaches from 180 to 180 + 520 = 700 units
  // up the screen.
  cr.setSizeDelta({0, 520});
  cr.setAnchoredPosition({0, 180});  // above the banner, which grows more with a wide screen
  card->AddComponent<Image>()->color = Color(0.97f, 0.97f, 0.97f, 1);
  Text* title = label(w, card, "Title", request.title, 40, {0, 200}, 70, Color(0.1f, 0.1f, 0.1f, 1));
  title->fontStyle = FontStyle::Bold;
  label(w, card, "File", std::filesystem::path(request.path).filename().string(), 26, {0, 130}, 50,
        Color(0.3f, 0.3f, 0.3f, 1));
  label(w, card, "Message", request.message, 24, {0, 20}, 150, Color(0.2f, 0.2f, 0.2f, 1));

  GameObject* close = uiObject(w, "ShareSheetCloseButton", card);
  rect(close).setAnchoredPosition({0, -180});
  rect(close).setSizeDelta({300, 90});
  close->AddComponent<Image>()->color = Color(0.2f, 0.5f, 1.0f, 1);
  auto* button = close->AddComponent<Button>();
  Ref<GameObject> sheetRef(sheet);
  // The sheet may be gone before a press, replaced by a later share, so it is looked up only then.
  // w names the world itself, so the capture stays valid after this call returns.
  button->AddListener([&w, sheetRef] {
    if (GameObject* s = sheetRef.get()) w.Destroy(s);
  });
  label(w, close, "Label", "CLOSE", 36, {0, 0}, 90, Color::white())->fontStyle = FontStyle::Bold;
  if (headless_) w.Destroy(sheet, kHeadlessSheetSeconds);
}

NativeShare& shareOf(World& world) { return WorldService<NativeShare>::of(world, "share package (installShare)"); }

void installShare(World& world, std::unique_ptr<NativeShare> share) {
  WorldService<NativeShare>::install(world, std::move(share));
}

}  // namespace tw
