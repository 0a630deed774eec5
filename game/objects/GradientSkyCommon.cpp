#include "game/objects/GradientSkyCommon.hpp"

#include <string>

#include "engine/core/Log.hpp"
#include "game/level/Player.hpp"

namespace tw {

int GradientSkyCommon::colorIndexFor(int level) {
  static const int kTable[10] = {0, 1, 2, 3, 4, 1, 0, 2, 3, 4};
  const int r = level % 10;  // the sign of the level: a negative one falls outside the table
  return (r >= 0 && r <= 9) ? kTable[r] : 0;
}

int GradientSkyCommon::defaultColorIndex() {
  built_ = true;
  builtFor_ = Player::m_LEVEL_INDEX;
  const int c = colorIndexFor(builtFor_);
  Debug::Log("Colring-------------------------");
  Debug::Log("_colorIndex " + std::to_string(c));
  return c;
}

void GradientSkyCommon::Update() {
  if (!built_ || Player::m_LEVEL_INDEX != builtFor_) Rebuild();
}

}  // namespace tw
