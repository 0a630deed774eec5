#pragma once

#include <filesystem>
#include <string>

#include "engine/core/World.hpp"

namespace tw {

// The store's keys and values and the scene's object tree as JSON: per object its name, tag,
// active flag, world position and rotation (quaternion x, y, z, w), a rigid body's velocity and
// angular velocity, and on an active object the strings of its Text and TextMesh components
// ("texts"). The same run gives the same text byte for byte.
std::string stateDumpJson(World& world);
// Writes that text to `file`, whole or not at all; throws std::runtime_error naming the file and
// the reason when it cannot.
void writeStateDump(World& world, const std::filesystem::path& file);

}  // namespace tw
