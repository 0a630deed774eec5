#pragma once

#include <filesystem>
#include <string>

#include "engine/core/World.hpp"

namespace tw {

// The store's keys and values and the scene's object tree (name, tag, active, world position), as
// JSON. The same run gives the same text byte for byte.
std::string stateDumpJson(World& world);
void writeStateDump(World& world, const std::filesystem::path& file);

}  // namespace tw
