/*
 * Scales the style's axes by the screen size: 0.5 of 1920 gives 960.
 */
#include "game/kits/ScriptableText.hpp"

#include "engine/core/Application.hpp"

namespace tw {

Vector3 ScriptableText::screenPosition() const {
  return {xAxis * static_cast<float>(Screen::width()), yAxis * static_cast<float>(Screen::height()), 0.0f};
}

}  // namespace tw
