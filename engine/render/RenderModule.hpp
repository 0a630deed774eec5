#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/World.hpp"
#include "engine/math/Color.hpp"
#include "engine/math/Vector3.hpp"
#include "engine/render/ActiveSet.hpp"
#include "engine/render/DrawList.hpp"
#include "engine/render/PixelBuffer.hpp"
#include "engine/render/Rasterizer.hpp"
#include "engine/render/SceneDrawer.hpp"

namespace tw {

class Camera;
class Light;
class LineRenderer;
class MeshRenderer;
class ParticleSystem;
class RenderTexture;
class TextMesh;

// Drawing at the end of the frame: every enabled camera, ordered by depth, into its target
// texture or the screen picture, then the overlays (the UI) over the screen. A window draws every
// frame; a headless run draws only the frames it asks for (screenshots), so runs without pictures
// spend nothing on drawing. The screen picture is the world's screen size.
class RenderModule final : public WorldModule {
 public:
  explicit RenderModule(World& world);

  // Every frame (a window shows them) or only requested ones.
  void setContinuous(bool on) noexcept { continuous_ = on; }
  [[nodiscard]] bool continuous() const noexcept { return continuous_; }
  // The coming frame is drawn.
  void requestFrame() noexcept { requested_ = true; }

  // How many threads fill the pictures: one a core unless set (1: the drawing thread alone).
  // Pictures are the same whatever the count.
  void setDrawThreads(int count) { drawer_.setThreads(count); }
  [[nodiscard]] int drawThreads() const noexcept { return drawer_.threads(); }

  [[nodiscard]] ModuleRole role() const override { return ModuleRole::Drawing; }
  void draw() override;
  // Draws the screen now: texture cameras, screen cameras, overlays.
  void renderScreen();
  // The screen as last drawn, and in which frame (-1: never).
  [[nodiscard]] const PixelBuffer& screen() const noexcept { return screen_; }
  [[nodiscard]] std::int64_t screenFrame() const noexcept { return screenFrame_; }
  // Draws one camera now, into its target texture or the screen picture.
  void renderCamera(Camera& camera);
  // Brings a texture up to date for reading in this frame: cameras aimed at it draw now unless
  // they already drew this frame.
  void refreshTexture(RenderTexture& texture);

  // Drawn over the screen cameras, in the order added: put in the list before the cameras draw,
  // and drawn in the bands of the last camera on the screen while each band is in the cache.
  using Overlay = std::function<void(DrawList&)>;
  void addOverlay(Overlay overlay) { overlays_.push_back(std::move(overlay)); }

  // Lighting: ambient light, and the sun used when the scene has no enabled directional light.
  Color ambientLight{0.35f, 0.35f, 0.35f, 1.0f};
  Vector3 defaultLightDirection;  // the way the light travels
  float defaultLightIntensity = 0.75f;

  // Totals of the last screen drawn.
  [[nodiscard]] const SceneDrawer::Stats& stats() const noexcept { return stats_; }

  void componentActiveChanged(Component& c, bool active) override;
  void componentDestroyed(Component& c) override;

 private:
  void track(Component& c, bool on);
  [[nodiscard]] SceneContents contents() const;
  [[nodiscard]] std::vector<Camera*> camerasByDepth() const;
  void drawIntoTexture(Camera& camera, RenderTexture& texture);

  World& world_;
  bool continuous_ = false;
  bool requested_ = false;
  PixelBuffer screen_;
  PixelBuffer scratch_;
  std::int64_t screenFrame_ = -1;
  SceneDrawer drawer_;
  SceneDrawer::Stats stats_;
  std::vector<Overlay> overlays_;
  DrawList overlay_;  // what the overlays put aside this frame
  ActiveSet<Camera> cameras_;
  ActiveSet<MeshRenderer> meshes_;
  ActiveSet<TextMesh> texts_;
  ActiveSet<LineRenderer> lines_;
  ActiveSet<ParticleSystem> particles_;
  ActiveSet<Light> lights_;
};

}  // namespace tw
