#pragma once

#include <optional>
#include <string_view>

#include "engine/core/World.hpp"
#include "engine/render/Rect.hpp"

namespace tw {

// Where the active object named `name` shows on the screen, in screen pixels (y up), for a test
// that taps it with a real touch: a UI object's rectangle; for a world object, the box around its
// projection through the main camera (of its colliders' boxes, else of its renderers' meshes, else
// its position alone, as an empty rectangle). A name with slashes ends a path: "Frame/7" is an
// object "7" whose parent is "Frame". The first such object in the scene's order; nothing when no
// active object has that name, or a world object has no main camera to show it or lies behind it.
[[nodiscard]] std::optional<Rect> screenRectOf(World& world, std::string_view name);

}  // namespace tw
