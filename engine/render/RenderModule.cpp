/*
 * Keeps lists of the active cameras, lights and drawable components and turns them into pictures
 * through SceneDrawer. Activation and destruction calls reach the lists through track, and
 * contents hands them to the drawer together with the light. In renderScreen the target textures
 * are brought up to date first, then the screen cameras draw in depth order and the overlays go on
 * top. The drawnFrame of a texture stops its cameras from drawing twice in one frame.
 */
#include "engine/render/RenderModule.hpp"

#include <algorithm>

#include "engine/anim/LineRenderer.hpp"
#include "engine/anim/ParticleSystem.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/WorkerPool.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Light.hpp"
#include "engine/render/RenderTexture.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/render/TextMesh.hpp"

namespace tw {

RenderModule::RenderModule(World& world)
    : defaultLightDirection(Quaternion::Euler(50.0f, -30.0f, 0.0f) * Vector3::forward()), world_(world) {
  drawer_.setThreads(WorkerPool::machineThreads());
  // Components made before the module joined the world.
  for (Component* c : world.FindObjectsOfType<Component>())
    if (c->isActiveAndEnabled()) track(*c, true);
}

// Offers the component to each list in turn; a cast that gives null leaves that list as it was, so
// components of other types pass through without effect.
void RenderModule::track(Component& c, bool on) {
  auto apply = [on](auto& set, auto* p) {
    if (!p) return;
    if (on)
      set.add(p);
    else
      set.remove(p);
  };
  apply(cameras_, ComponentCast<Camera>::of(&c));
  apply(meshes_, ComponentCast<MeshRenderer>::of(&c));
  apply(texts_, ComponentCast<TextMesh>::of(&c));
  apply(lines_, ComponentCast<LineRenderer>::of(&c));
  apply(particles_, ComponentCast<ParticleSystem>::of(&c));
  apply(lights_, ComponentCast<Light>::of(&c));
}

void RenderModule::componentActiveChanged(Component& c, bool active) { track(c, active); }

// The lists hold plain pointers, so a component must leave them before it is gone.
void RenderModule::componentDestroyed(Component& c) { track(c, false); }

// Points at the module's own lists instead of copying them, so the result is for immediate use,
// before components come or go.
SceneContents RenderModule::contents() const {
  SceneContents s;
  s.meshes = &meshes_.items();
  s.texts = &texts_.items();
  s.lines = &lines_.items();
  s.particles = &particles_.items();
  s.ambient = ambientLight;
  s.lightDirection = defaultLightDirection.normalized();
  s.lightColor = Color{1, 1, 1, 1} * defaultLightIntensity;
  // The first directional light by activation order; the sun of the scene.
  for (Light* l : lights_.items())
    if (l->type == LightType::Directional && l->isActiveAndEnabled()) {
      s.lightDirection = l->transform()->forward().normalized();
      s.lightColor = l->color * l->intensity;
      break;
    }
  s.lightColor.a = 1.0f;
  return s;
}

std::vector<Camera*> RenderModule::camerasByDepth() const {
  std::vector<Camera*> out;
  for (Camera* c : cameras_.items())
    if (c->isActiveAndEnabled()) out.push_back(c);
  // Equal depths fall back to the instance id, so the order doesn't hang on activation: depths 1,
  // 0, 0 with ids 5, 9, 7 draw as 7, 9, 5.
  std::stable_sort(out.begin(), out.end(), [](const Camera* a, const Camera* b) {
    if (a->depth != b->depth) return a->depth < b->depth;
    return a->instanceId() < b->instanceId();
  });
  return out;
}

void RenderModule::draw() {
  if (!continuous_ && !requested_) return;
  // Reset before drawing, so that a request made by an overlay during this frame still counts for
  // the next.
  requested_ = false;
  renderScreen();
}

void RenderModule::renderScreen() {
  const std::int64_t frame = world_.time().frameCount;
  const auto cams = camerasByDepth();
  // One refresh draws all cameras aimed at the texture, so a second camera with the same target
  // finds the frame already marked.
  for (Camera* c : cams)
    if (RenderTexture* rt = c->targetTexture.get(); rt && rt->drawnFrame != frame) refreshTexture(*rt);

  screen_.resize(std::max(1, world_.screen().width), std::max(1, world_.screen().height));
  // Where no camera draws, the screen is black; a first camera that clears covers it anyway.
  const Camera* first = nullptr;
  for (Camera* c : cams)
    if (!c->targetTexture.get()) {
      first = c;
      break;
    }
  if (!first || first->clearFlags == CameraClearFlags::Depth || first->clearFlags == CameraClearFlags::Nothing)
    Rasterizer(screen_).clear(Color::black());
  // The overlays go into the list first, so that the last camera on the screen draws them in
  // its bands.
  overlay_.begin(screen_.width(), screen_.height());
  for (const Overlay& o : overlays_) world_.guarded([&] { o(overlay_); });
  // Stays at cams.size() when no camera draws on the screen; the overlays are then drawn on their
  // own after the loop.
  std::size_t last = cams.size();
  for (std::size_t i = 0; i < cams.size(); ++i)
    if (!cams[i]->targetTexture.get()) last = i;
  const SceneContents scene = contents();
  stats_ = {};
  for (std::size_t i = 0; i < cams.size(); ++i) {
    if (cams[i]->targetTexture.get()) continue;
    // Only a camera drawing next on the screen without clearing reads the depth this one leaves.
    std::size_t next = i + 1;
    while (next < cams.size() && cams[next]->targetTexture.get()) ++next;
    // With a screen camera, a texture camera and a screen camera that clears Nothing, next moves
    // from 1 to 2 and the first camera's depth is kept.
    const bool nextReadsDepth = next < cams.size() && cams[next]->clearFlags == CameraClearFlags::Nothing;
    const SceneDrawer::Stats s = drawer_.draw(
        *cams[i], screen_, scene, nextReadsDepth ? SceneDrawer::DepthAfter::Kept : SceneDrawer::DepthAfter::Dropped,
        i == last ? &overlay_ : nullptr);
    stats_.objects += s.objects;
    stats_.triangles += s.triangles;
  }
  if (last == cams.size()) {
    Rasterizer overlay(screen_);
    overlay_.drawInto(overlay);
  }
  screenFrame_ = frame;
}

// Loads the texture's present pixels first, so a camera that clears no colour draws over what an
// earlier one left. Depth is reset for each camera and doesn't carry over.
void RenderModule::drawIntoTexture(Camera& camera, RenderTexture& texture) {
  scratch_.resize(texture.width(), texture.height());
  scratch_.copyFromBytes(texture.pixels().data());
  std::fill(scratch_.depth(), scratch_.depth() + scratch_.pixelCount(), 0.0f);
  drawer_.draw(camera, scratch_, contents(), SceneDrawer::DepthAfter::Dropped);
  scratch_.copyToBytes(texture.pixels().data());
}

void RenderModule::refreshTexture(RenderTexture& texture) {
  const std::int64_t frame = world_.time().frameCount;
  if (texture.drawnFrame == frame) return;
  // Marked before the cameras draw, so a nested call for the same texture in this frame returns at
  // once.
  texture.drawnFrame = frame;
  for (Camera* c : camerasByDepth())
    if (c->targetTexture.get() == &texture) drawIntoTexture(*c, texture);
}

// Draws even if the target was already drawn this frame. Overlays, stats_ and screenFrame_ are
// left alone.
void RenderModule::renderCamera(Camera& camera) {
  if (RenderTexture* rt = camera.targetTexture.get()) {
    drawIntoTexture(camera, *rt);
    rt->drawnFrame = world_.time().frameCount;
    return;
  }
  screen_.resize(std::max(1, world_.screen().width), std::max(1, world_.screen().height));
  // Drawn by hand, so another may follow it over the same picture: its depth is kept.
  drawer_.draw(camera, screen_, contents(), SceneDrawer::DepthAfter::Kept);
}

}  // namespace tw
