#pragma once

#include <filesystem>
#include <vector>

#include "engine/core/World.hpp"

namespace tw {

// Builds objects from a JSON content file. A file holds {"objects": [...]} (a scene: several
// roots) or {"object": {...}} (one root). An object has "name", optional "tag", "layer",
// "active", "transform" {"position", "rotation" (Euler degrees), "scale"}, "components"
// [{"type": "Name", "enabled": bool, <field>: <value>, ...}], "children" [...], and may start
// from a copy of a template with "use": "asset/path". Such an object may describe the
// template's parts again: a component of a type the part already carries sets that component's
// fields, and a child named like one the template gave describes that child; everything else is
// added. Bad content throws ContentError naming the file, the object path, the field and what
// was expected; nothing of the file is left behind.

// Live objects; their Awake and OnEnable run once every object of the file is in place.
std::vector<GameObject*> loadSceneFile(World& world, const std::filesystem::path& file);
// Template objects (never run) for the asset store.
GameObject* loadTemplateFile(World& world, const std::filesystem::path& file);

// Unloads the current scene (keeping objects that survive loads) and loads `file`.
std::vector<GameObject*> loadScene(World& world, const std::filesystem::path& file);

}  // namespace tw
