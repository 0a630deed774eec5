#include "game/GameComponents.hpp"

namespace tw {

void registerGameComponents() {}

void addGameModules(World&) {}

}  // namespace tw
