/*
 * Sets up a small world for UI tests and drives it in fixed steps. The placement helpers build on
 * each other: a button is an image with a Button added, and an image is a widget with an Image
 * added. The pointer helpers hand one event to the input module and then step the world, so its
 * effects can be checked when they return. Pictures are read from the render module's screen after
 * a frame has been requested and stepped.
 */
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/World.hpp"
#include "engine/input/Input.hpp"
#include "engine/render/RenderModule.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/DrawingModules.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/UiEvents.hpp"

namespace tw::test {

// A world with one overlay canvas over a black screen (no camera), pointer input, and helpers to
// place widgets, press the pointer and read the picture.
class UiScene {
 public:
  explicit UiScene(int width = 200, int height = 100) {
    world.screen().width = width;
    world.screen().height = height;
    input = &world.addModule<InputModule>();
    addDrawingModules(world);
    // These lookups have to follow addDrawingModules().
    render = world.module<RenderModule>();
    events = world.module<UiEvents>();
    GameObject* go = world.CreateGameObject("Canvas", std::make_unique<RectTransform>());
    canvas = go->AddComponent<Canvas>();
  }

  // A rectangle of `size` canvas units centred `offset` from its parent's centre.
  RectTransform* widget(const std::string& name, Vector2 offset, Vector2 size, Transform* parent = nullptr) {
    GameObject* go = world.CreateGameObject(name, std::make_unique<RectTransform>());
    go->transform()->SetParent(parent ? parent : canvas->transform(), false);
    // The cast holds because the object was created with a RectTransform as its transform.
    auto* rt = static_cast<RectTransform*>(go->transform());
    rt->setSizeDelta(size);
    rt->setAnchoredPosition(offset);
    return rt;
  }
  Image* image(const std::string& name, Vector2 offset, Vector2 size, Color color, Transform* parent = nullptr) {
    Image* img = widget(name, offset, size, parent)->gameObject()->AddComponent<Image>();
    img->color = color;
    return img;
  }
  Button* button(const std::string& name, Vector2 offset, Vector2 size, int* clicks, Transform* parent = nullptr) {
    Image* img = image(name, offset, size, Color::white(), parent);
    auto* b = img->gameObject()->AddComponent<Button>();
    // The listener keeps the pointer, so the counter must outlive any later click; with null no
    // listener is added.
    if (clicks) b->AddListener([clicks] { ++*clicks; });
    return b;
  }

  void step() { world.step(1.0f / 60.0f); }
  void frame() {
    render->requestFrame();
    step();
  }
  void press(Vector2 p) {
    input->pointerDown(p);
    step();
  }
  void moveTo(Vector2 p) {
    input->pointerMove(p);
    step();
  }
  void release(Vector2 p) {
    input->pointerUp(p);
    step();
  }
  void click(Vector2 p) {
    // A click takes two steps, one for the press and one for the release.
    press(p);
    release(p);
  }

  [[nodiscard]] Color pixel(int x, int y) const { return render->screen().pixel(x, y); }
  // Pixels of the whole screen that pass `lit`, and their bounds.
  struct Lit {
    int count = 0;
    // Starts inside out so that the first passing pixel sets all four sides. The upper sides are
    // exclusive: pixel (3, 4) alone gives {3, 4, 4, 5}. When count is 0 the bounds mean nothing.
    PixelRect bounds{1 << 30, 1 << 30, -(1 << 30), -(1 << 30)};
  };
  [[nodiscard]] Lit lit(const std::function<bool(const Color&)>& pred) const {
    Lit out;
    const PixelBuffer& s = render->screen();
    for (int y = 0; y < s.height(); ++y)
      for (int x = 0; x < s.width(); ++x)
        if (pred(s.pixel(x, y))) {
          ++out.count;
          out.bounds = {std::min(out.bounds.x0, x), std::min(out.bounds.y0, y), std::max(out.bounds.x1, x + 1),
                        std::max(out.bounds.y1, y + 1)};
        }
    return out;
  }

  World world;
  InputModule* input = nullptr;
  RenderModule* render = nullptr;
  UiEvents* events = nullptr;
  Canvas* canvas = nullptr;
};

inline bool bright(const Color& c) { return c.r > 0.5f && c.g > 0.5f && c.b > 0.5f; }

}  // namespace tw::test
