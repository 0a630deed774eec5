#pragma once

#include <memory>
#include <vector>

#include "engine/core/World.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/RenderModule.hpp"
#include "engine/render/Renderer.hpp"

namespace tw::test {

// A small world that draws: a camera at the origin looking along +Z over a black background,
// and helpers to place primitives and read the picture.
class DrawScene {
 public:
  explicit DrawScene(int width = 64, int height = 64) {
    world.screen().width = width;
    world.screen().height = height;
    render = &world.addModule<RenderModule>(world);
    GameObject* go = world.CreateGameObject("Main Camera");
    go->setTag("MainCamera");
    camera = go->AddComponent<Camera>();
    camera->backgroundColor = Color::black();
  }

  Material* material(Color c) {
    materials_.push_back(std::make_unique<Material>("Material", c));
    return materials_.back().get();
  }

  MeshRenderer* mesh(PrimitiveMesh kind, Vector3 position, Color color, Vector3 scale = Vector3::one()) {
    GameObject* go = world.CreateGameObject("Mesh");
    go->transform()->setPosition(position);
    go->transform()->setLocalScale(scale);
    auto* mr = go->AddComponent<MeshRenderer>();
    mr->mesh = kind;
    mr->material = material(color);
    return mr;
  }

  // One frame, drawn.
  void frame() {
    render->requestFrame();
    world.step(1.0f / 60.0f);
  }

  [[nodiscard]] Color pixel(int x, int y) const { return render->screen().pixel(x, y); }
  [[nodiscard]] Color centre() const { return pixel(render->screen().width() / 2, render->screen().height() / 2); }

  World world;
  RenderModule* render = nullptr;
  Camera* camera = nullptr;

 private:
  std::vector<std::unique_ptr<Material>> materials_;
};

// Of one primary, however lit: that channel clearly on, the others nearly dark.
inline bool isRed(const Color& c) { return c.r > 0.25f && c.g < 0.1f && c.b < 0.1f; }
inline bool isGreen(const Color& c) { return c.g > 0.25f && c.r < 0.1f && c.b < 0.1f; }
inline bool isBlue(const Color& c) { return c.b > 0.25f && c.r < 0.1f && c.g < 0.1f; }
inline bool isBlack(const Color& c) { return c.r < 0.02f && c.g < 0.02f && c.b < 0.02f; }

}  // namespace tw::test
