// Drawing one frame of a busy level screen through the software renderer: about 60 lit
// primitives on a course with a few 3D labels, under a UI of 15 widgets with text; paired with
// Mesa's llvmpipe (through OSMesa, where it is installed) and SDL's software renderer drawing the
// same triangles.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#if defined(TW_HAVE_OSMESA)
#define GL_GLEXT_PROTOTYPES
#include <GL/osmesa.h>
// After osmesa.h, which brings gl.h.
#include <GL/glext.h>
#endif

#include "engine/core/WorkerPool.hpp"
#include "engine/core/World.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/Rasterizer.hpp"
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

// SDL's software renderer (on a surface, no window) drawing the triangles our frame drew: the
// frame's triangles in one SDL_RenderGeometry call for the opaque ones and one for the blended
// (blended as ours blends), after a clear. SDL has no depth buffer. Textured triangles (3D labels) are drawn with their
// vertex colours only, and the frame's sky gradient and 2D widgets are not drawn: SDL is given less work than our frame
// does.
class SdlBaseline {
 public:
  SdlBaseline(int width, int height, const std::vector<RecordedTriangle>& tris) : height_(height) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ABGR8888);
    renderer_ = surface_ ? SDL_CreateSoftwareRenderer(surface_) : nullptr;
    for (const RecordedTriangle& t : tris)
      for (const RasterVertex& v : t.v) (t.blended ? blended_ : opaque_).push_back(vertex(v));
  }
  ~SdlBaseline() {
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
  }
  SdlBaseline(const SdlBaseline&) = delete;
  SdlBaseline& operator=(const SdlBaseline&) = delete;

  [[nodiscard]] bool ready() const { return renderer_ != nullptr; }
  void draw() {
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_RenderGeometry(renderer_, nullptr, opaque_.data(), static_cast<int>(opaque_.size()), nullptr, 0);
    // Untextured geometry takes the draw blend mode: blended over what is there, as ours blends.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_RenderGeometry(renderer_, nullptr, blended_.data(), static_cast<int>(blended_.size()), nullptr, 0);
    SDL_RenderFlush(renderer_);
    benchmark::DoNotOptimize(surface_->pixels);
  }
  [[nodiscard]] std::size_t triangles() const { return (opaque_.size() + blended_.size()) / 3; }

 private:
  // Our pixels have y up from the bottom; SDL's go down from the top.
  SDL_Vertex vertex(const RasterVertex& v) const {
    return {{v.x, static_cast<float>(height_) - v.y},
            {Color::toByte(v.color.r), Color::toByte(v.color.g), Color::toByte(v.color.b), Color::toByte(v.color.a)},
            {v.u, 1.0f - v.v}};
  }
  int height_;
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::vector<SDL_Vertex> opaque_, blended_;
};

#if defined(TW_HAVE_OSMESA)
// Mesa's llvmpipe through OSMesa drawing the triangles our frame drew into a picture of the same
// size with a 24-bit depth buffer: colour and depth cleared, then each run of triangles in one
// state drawn by one call in that state (depth tested as ours tests it, nearer being larger;
// depth written or not; blended as ours blends: colour by the source's alpha, alpha as the
// source's plus the destination's times one minus it), then glFinish, so that the time covers
// the whole drawing. The corners are given once, in a vertex buffer, in window coordinates with
// ours as their depth (the reciprocal view depth) scaled into the depth range: llvmpipe does
// none of the per-frame vertex work our frame does (transforms, lighting, projection). As for
// SDL, textured triangles (3D labels) are drawn in their vertex colours, and neither the sky
// gradient nor the 2D widgets are drawn. llvmpipe's threads are LP_NUM_THREADS, read when the
// process makes its first context.
class LlvmpipeBaseline {
 public:
  LlvmpipeBaseline(int width, int height, const std::vector<RecordedTriangle>& tris)
      : pixels_(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
    context_ = OSMesaCreateContextExt(OSMESA_RGBA, 24, 0, 0, nullptr);
    if (!context_ || !OSMesaMakeCurrent(context_, pixels_.data(), GL_UNSIGNED_BYTE, width, height)) return;
    const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    renderer_ = name ? name : "";
    glViewport(0, 0, width, height);
    glClearColor(0, 0, 0, 1);
    glClearDepth(0.0);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    upload(width, height, tris);
  }
  ~LlvmpipeBaseline() {
    if (!context_) return;
    if (buffer_) glDeleteBuffers(1, &buffer_);
    OSMesaDestroyContext(context_);
  }
  LlvmpipeBaseline(const LlvmpipeBaseline&) = delete;
  LlvmpipeBaseline& operator=(const LlvmpipeBaseline&) = delete;

  [[nodiscard]] bool ready() const { return buffer_ != 0; }
  // What GL says draws, to show it is llvmpipe.
  [[nodiscard]] const std::string& renderer() const { return renderer_; }

  void draw() {
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    for (const Run& r : runs_) {
      // A test that always passes where ours writes depth without testing it.
      if (r.depthTest || r.depthWrite) {
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(r.depthTest ? GL_GREATER : GL_ALWAYS);
      } else {
        glDisable(GL_DEPTH_TEST);
      }
      glDepthMask(r.depthWrite ? GL_TRUE : GL_FALSE);
      if (r.blended)
        glEnable(GL_BLEND);
      else
        glDisable(GL_BLEND);
      glDrawArrays(GL_TRIANGLES, r.first, r.count);
    }
    glFinish();
    benchmark::DoNotOptimize(pixels_.data());
  }

 private:
  struct Vertex {
    float x, y, z;
    std::uint8_t rgba[4];
  };
  struct Run {
    GLint first;
    GLsizei count;
    bool blended, depthTest, depthWrite;
  };

  void upload(int width, int height, const std::vector<RecordedTriangle>& tris) {
    float nearest = 0.0f;
    for (const RecordedTriangle& t : tris)
      for (const RasterVertex& v : t.v) nearest = std::max(nearest, v.w);
    const float depthScale = nearest > 0.0f ? 1.0f / (nearest * 1.001f) : 1.0f;
    std::vector<Vertex> vertices;
    for (const RecordedTriangle& t : tris) {
      const bool same = !runs_.empty() && runs_.back().blended == t.blended && runs_.back().depthTest == t.depthTest &&
                        runs_.back().depthWrite == t.depthWrite;
      if (!same) runs_.push_back({static_cast<GLint>(vertices.size()), 0, t.blended, t.depthTest, t.depthWrite});
      runs_.back().count += 3;
      // Normalised device coordinates with identity matrices: the window coordinates come back
      // as they are, and the depth as ours in 0..1 (device depth -1..1).
      for (const RasterVertex& v : t.v)
        vertices.push_back(
            {2.0f * v.x / static_cast<float>(width) - 1.0f,
             2.0f * v.y / static_cast<float>(height) - 1.0f,
             2.0f * v.w * depthScale - 1.0f,
             {Color::toByte(v.color.r), Color::toByte(v.color.g), Color::toByte(v.color.b), Color::toByte(v.color.a)}});
    }
    glGenBuffers(1, &buffer_);
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)), vertices.data(),
                 GL_STATIC_DRAW);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    glVertexPointer(3, GL_FLOAT, sizeof(Vertex), nullptr);
    // NOLINTNEXTLINE(performance-no-int-to-ptr): GL takes an offset into the bound buffer as a pointer
    glColorPointer(4, GL_UNSIGNED_BYTE, sizeof(Vertex), reinterpret_cast<const void*>(offsetof(Vertex, rgba)));
  }

  std::vector<std::uint8_t> pixels_;
  OSMesaContext context_ = nullptr;
  GLuint buffer_ = 0;
  std::string renderer_;
  std::vector<Run> runs_;
};
#endif

// Drawings timed in turn within each iteration, the first of them a different one each time so
// that none is always the one after another's (a cache left warm or cold).
class Turns {
 public:
  using Clock = std::chrono::steady_clock;
  // Returns the index by which seconds() gives the drawing's time.
  std::size_t add(std::function<void()> draw) {
    draws_.push_back(std::move(draw));
    seconds_.push_back(0.0);
    return draws_.size() - 1;
  }
  // One iteration; the time the drawing `timed` took in it.
  double run(std::size_t timed) {
    double out = 0.0;
    for (std::size_t k = 0; k < draws_.size(); ++k) {
      const std::size_t i = (first_ + k) % draws_.size();
      const auto t0 = Clock::now();
      draws_[i]();
      const double s = std::chrono::duration<double>(Clock::now() - t0).count();
      seconds_[i] += s;
      if (i == timed) out = s;
    }
    first_ = (first_ + 1) % draws_.size();
    return out;
  }
  [[nodiscard]] double seconds(std::size_t i) const { return seconds_[i]; }

 private:
  std::vector<std::function<void()>> draws_;
  std::vector<double> seconds_;
  std::size_t first_ = 0;
};

// The threads both renderers draw on: LP_NUM_THREADS, which llvmpipe reads when the process
// makes its first context, and 1 when it is not set. llvmpipe's count is of the threads that
// fill, beside the caller that sorts the triangles out to them (0: the caller fills too); ours
// is of all the threads that draw, the caller among them.
int drawThreads() {
  setenv("LP_NUM_THREADS", "1", 0);
  return std::max(1, std::atoi(std::getenv("LP_NUM_THREADS")));
}

// A frame's memory floor: its colour and depth (8 bytes a pixel) written once, split between the
// threads that draw it, at the speed this machine writes memory while it is measured; what a
// renderer that keeps both planes in memory cannot go below (ours sends only the colour there).
class MemoryFloor {
 public:
  MemoryFloor(int width, int height, int threads)
      : bytes_(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 8), pool_(threads - 1) {
    buffer_ = std::make_unique<std::uint8_t[]>(bytes_);
  }
  void write() {
    const std::size_t part = (bytes_ / static_cast<std::size_t>(pool_.threads()) + 63) / 64 * 64;
    pool_.run([&](int thread) {
      const std::size_t from = std::min(bytes_, part * static_cast<std::size_t>(thread));
      std::memset(buffer_.get() + from, thread + 1, std::min(part, bytes_ - from));
    });
    benchmark::DoNotOptimize(buffer_.get());
  }
  [[nodiscard]] std::size_t bytes() const { return bytes_; }

 private:
  std::size_t bytes_;
  std::unique_ptr<std::uint8_t[]> buffer_;
  WorkerPool pool_;
};

// Our whole frame against llvmpipe and SDL drawing the same triangles, in turn each iteration
// with the frame's memory floor. The reported time is our frame's; llvmpipe_ms and sdl_ms are
// theirs and llvmpipe_over_ours and sdl_over_ours how many times longer they take (targets: at
// least 2); floor_ms is the floor's, write_gb_s the speed it measured and ours_over_floor how many
// times the floor our frame takes (target at 1440x2560 on four threads: at most 3).
void BM_DrawBusyFrame(benchmark::State& state) {
  const int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
  const int threads = drawThreads();
  BusyLevel level(width, height);
  level.render->setDrawThreads(threads);
  std::vector<RecordedTriangle> tris;
  Rasterizer::recordTriangles(&tris);
  level.render->renderScreen();
  Rasterizer::recordTriangles(nullptr);
  SdlBaseline sdl(width, height, tris);
  if (!sdl.ready()) {
    state.SkipWithError(SDL_GetError());
    return;
  }
  Turns turns;
  const std::size_t ours = turns.add([&] {
    level.render->renderScreen();
    benchmark::DoNotOptimize(level.render->screen().pixels());
  });
  const std::size_t bySdl = turns.add([&] { sdl.draw(); });
  MemoryFloor floor(width, height, threads);
  const std::size_t byFloor = turns.add([&] { floor.write(); });
#if defined(TW_HAVE_OSMESA)
  LlvmpipeBaseline llvmpipe(width, height, tris);
  if (!llvmpipe.ready()) {
    state.SkipWithError("OSMesa: no context");
    return;
  }
  state.SetLabel(llvmpipe.renderer());
  const std::size_t byLlvmpipe = turns.add([&] { llvmpipe.draw(); });
#endif
  for (auto _ : state) state.SetIterationTime(turns.run(ours));
  const double n = static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
  const double oursSeconds = turns.seconds(ours);
  const auto against = [&](const char* name, std::size_t i) {
    state.counters[std::string(name) + "_ms"] = turns.seconds(i) / n * 1e3;
    state.counters[std::string(name) + "_over_ours"] = oursSeconds > 0 ? turns.seconds(i) / oursSeconds : 0.0;
  };
  state.counters["threads"] = threads;
  state.counters["floor_ms"] = turns.seconds(byFloor) / n * 1e3;
  state.counters["write_gb_s"] = static_cast<double>(floor.bytes()) * n / turns.seconds(byFloor) * 1e-9;
  state.counters["ours_over_floor"] = oursSeconds / turns.seconds(byFloor);
  state.counters["objects"] = level.render->stats().objects;
  state.counters["triangles"] = level.render->stats().triangles;
  state.counters["sdl_triangles"] = static_cast<double>(sdl.triangles());
  against("sdl", bySdl);
#if defined(TW_HAVE_OSMESA)
  against("llvmpipe", byLlvmpipe);
#endif
}
// The phone resolutions of the target (the window's default first).
BENCHMARK(BM_DrawBusyFrame)
    ->Args({720, 1280})
    ->Args({1080, 1920})
    ->Args({1440, 2560})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
BENCHMARK_MAIN();
