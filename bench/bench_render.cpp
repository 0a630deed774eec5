// Drawing one frame of a busy level screen through the software renderer: about 60 lit
// primitives on a course with a few 3D labels, under a UI of 15 widgets with text.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/World.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/RenderModule.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/render/SkyGradient.hpp"
#include "engine/render/TextMesh.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/DrawingModules.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Outline.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"

namespace {

using namespace tw;

class BusyLevel {
 public:
  BusyLevel(int width, int height) {
    world_.screen().width = width;
    world_.screen().height = height;
    addDrawingModules(world_);
    render = world_.module<RenderModule>();
    course();
    hud();
    world_.step(1.0f / 60.0f);
    render->renderScreen();  // glyphs rendered once, as after the first frame of a level
  }

  RenderModule* render = nullptr;

 private:
  Material* material(Color c) {
    materials_.push_back(std::make_unique<Material>("Material", c));
    return materials_.back().get();
  }

  void prim(PrimitiveMesh kind, Vector3 pos, Vector3 scale, Material* m, float yaw = 0) {
    GameObject* go = world_.CreateGameObject("Prim");
    go->transform()->setPosition(pos);
    go->transform()->setLocalScale(scale);
    go->transform()->setEulerAngles({0, yaw, 0});
    auto* mr = go->AddComponent<MeshRenderer>();
    mr->mesh = kind;
    mr->material = m;
    ++primitives_;
  }

  // The level scene's camera over a floor with walls, marbles, zones and the steered gate.
  void course() {
    GameObject* cam = world_.CreateGameObject("Main Camera");
    cam->setTag("MainCamera");
    cam->transform()->setPosition({4, 13, -5});
    cam->transform()->setEulerAngles({55, 0, 0});
    cam->AddComponent<Camera>();
    cam->AddComponent<SkyGradient>();
    Material* floor = material({0.85f, 0.85f, 0.9f, 1});
    Material* wall = material({0.5f, 0.55f, 0.7f, 1});
    Material* marbles[3] = {material({0.95f, 0.3f, 0.3f, 1}), material({0.3f, 0.6f, 0.95f, 1}),
                            material({0.95f, 0.85f, 0.3f, 1})};
    Material* zone = material({0.3f, 0.9f, 0.5f, 0.6f});
    prim(PrimitiveMesh::Cube, {4, -0.05f, 6}, {8.4f, 0.1f, 13}, floor);
    prim(PrimitiveMesh::Cube, {-0.2f, 0.5f, 6}, {0.4f, 1, 13}, wall);
    prim(PrimitiveMesh::Cube, {8.2f, 0.5f, 6}, {0.4f, 1, 13}, wall);
    prim(PrimitiveMesh::Cube, {4, 0.5f, 12.6f}, {8.4f, 1, 0.4f}, wall);
    prim(PrimitiveMesh::Cube, {4, 0.5f, 6}, {2, 1, 0.5f}, wall);  // the gate
    for (int i = 0; i < 3; ++i) prim(PrimitiveMesh::Cube, {1.5f + 2.5f * i, 0.02f, 11.5f}, {2, 0.04f, 1.5f}, zone);
    for (int i = 0; i < 44; ++i)
      prim(PrimitiveMesh::Sphere,
           {0.6f + static_cast<float>(i % 8) * 0.95f, 0.4f, 0.5f + static_cast<float>(i / 8) * 1.9f},
           {0.8f, 0.8f, 0.8f}, marbles[i % 3]);
    for (int i = 0; i < 4; ++i)
      prim(PrimitiveMesh::Capsule, {1.0f + 2.0f * i, 1.0f, 9.0f}, {0.5f, 0.5f, 0.5f}, marbles[i % 3]);
    for (int i = 0; i < 4; ++i)
      prim(PrimitiveMesh::Cylinder, {1.0f + 2.0f * i, 0.3f, 3.0f}, {0.6f, 0.3f, 0.6f}, wall, 15.0f * i);
    for (int i = 0; i < 4; ++i) {
      GameObject* label = world_.CreateGameObject("Label");
      label->transform()->setPosition({1.5f + 2.0f * i, 0.8f, 12.0f});
      label->transform()->setEulerAngles({55, 0, 0});
      auto* tm = label->AddComponent<TextMesh>();
      tm->text = "x" + std::to_string(i + 2);
      tm->characterSize = 0.6f;
    }
  }

  RectTransform* widget(Transform* parent, Vector2 anchor, Vector2 pos, Vector2 size) {
    GameObject* go = world_.CreateGameObject("Widget", std::make_unique<RectTransform>());
    go->transform()->SetParent(parent, false);
    auto* rt = static_cast<RectTransform*>(go->transform());
    rt->setAnchorMin(anchor);
    rt->setAnchorMax(anchor);
    rt->setSizeDelta(size);
    rt->setAnchoredPosition(pos);
    return rt;
  }

  Text* text(Transform* parent, Vector2 anchor, Vector2 pos, Vector2 size, const std::string& s, int fontSize) {
    auto* t = widget(parent, anchor, pos, size)->gameObject()->AddComponent<Text>();
    t->text = s;
    t->fontSize = fontSize;
    t->color = Color::white();
    t->gameObject()->AddComponent<Outline>()->effectDistance = {2, -2};
    return t;
  }

  // The in-game screen: score, level progress, instruction, retry and settings, menu texts.
  void hud() {
    GameObject* go = world_.CreateGameObject("Canvas", std::make_unique<RectTransform>());
    auto* canvas = go->AddComponent<Canvas>();
    canvas->referenceResolution = {1080, 1920};
    Transform* root = go->transform();
    auto* bar = widget(root, {0.5f, 1}, {0, -80}, {1000, 120})->gameObject()->AddComponent<Image>();
    bar->color = {0, 0, 0, 0.35f};
    text(root, {0.5f, 1}, {0, -80}, {400, 120}, "1250", 64);
    auto* progress = widget(root, {0.5f, 1}, {0, -220}, {700, 40})->gameObject()->AddComponent<Image>();
    progress->color = {1, 1, 1, 0.3f};
    auto* fill = widget(root, {0.5f, 1}, {0, -220}, {700, 40})->gameObject()->AddComponent<Image>();
    fill->color = {0.3f, 0.85f, 0.4f, 1};
    fill->type = ImageType::Filled;
    fill->setFillAmount(0.6f);
    text(root, {0.5f, 1}, {-420, -220}, {100, 80}, "7", 44);
    text(root, {0.5f, 1}, {420, -220}, {100, 80}, "8", 44);
    text(root, {0.5f, 1}, {0, -320}, {900, 80}, "62 % Completed", 40);
    text(root, {0.5f, 0}, {0, 420}, {1000, 100}, "DRAG TO SLIDE THE GATE", 48);
    for (int i = 0; i < 2; ++i) {
      auto* b = widget(root, {i == 0 ? 0.0f : 1.0f, 0}, {i == 0 ? 170.0f : -170.0f, 170}, {240, 120});
      b->gameObject()->AddComponent<Image>()->color = i == 0 ? Color{1, 0.58f, 0, 1} : Color{0.56f, 0.56f, 0.58f, 1};
      b->gameObject()->AddComponent<Button>();
      text(b, {0.5f, 0.5f}, {0, 0}, {240, 120}, i == 0 ? "RETRY" : "MENU", 40);
    }
    text(root, {0.5f, 0.5f}, {0, 300}, {900, 140}, "Level 7", 72);
  }

  World world_;
  std::vector<std::unique_ptr<Material>> materials_;
  int primitives_ = 0;
};

void BM_DrawBusyFrame(benchmark::State& state) {
  BusyLevel level(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  for (auto _ : state) {
    level.render->renderScreen();
    benchmark::DoNotOptimize(level.render->screen().pixels());
  }
  state.counters["objects"] = level.render->stats().objects;
  state.counters["triangles"] = level.render->stats().triangles;
}
// The phone resolution of the target, and the window's default.
BENCHMARK(BM_DrawBusyFrame)->Args({1080, 1920})->Args({720, 1280})->Unit(benchmark::kMillisecond);

}  // namespace
BENCHMARK_MAIN();
