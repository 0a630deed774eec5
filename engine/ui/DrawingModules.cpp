/*
 * Reuses or adds the world's drawing and UI modules, then draws the laid-out UI as an overlay.
 */
#include "engine/ui/DrawingModules.hpp"

#include "engine/core/World.hpp"
#include "engine/render/RenderModule.hpp"
#include "engine/ui/UiEvents.hpp"
#include "engine/ui/UiRenderer.hpp"

namespace tw {

void addDrawingModules(World& world) {
  auto& render = world.module<RenderModule>() ? *world.module<RenderModule>() : world.addModule<RenderModule>(world);
  auto& ui = world.module<UiEvents>() ? *world.module<UiEvents>() : world.addModule<UiEvents>(world);
  // Holds ui by reference, so the module must outlive this callback.
  render.addOverlay([&ui](DrawList& list) { drawUi(ui.layout(), list); });
}

}  // namespace tw
