/*
 * Picks one colour from each of two tables by a shared index, builds a gradient from them and
 * hands it to the SkyGradient on the same object.
 */
#include "platform/sky/GradientSky.hpp"

#include <string>

#include "engine/core/GameObject.hpp"
#include "engine/render/SkyGradient.hpp"

namespace tw {

void GradientSky::Start() { Rebuild(); }

Gradient GradientSky::BuildDefaultGradient(int c) const {
  const auto pick = [c](const std::vector<Color>& table, const char* what) {
    // Each table is checked separately: with three centre and two highlight colours, index 2
    // passes the first check and throws on the second.
    if (c < 0 || c >= static_cast<int>(table.size()))
      throw IndexOutOfRangeException(std::string("GradientSky: no colour ") + std::to_string(c) + " in " + what +
                                     " of " + std::to_string(table.size()));
    return table[static_cast<std::size_t>(c)];
  };
  const Color centre = pick(centerColors, "centerColors");
  const Color highlight = pick(highlightColors, "highlightColors");
  Gradient g;
  g.SetKeys({{centre, 0.0f}, {highlight, 0.2f}, {centre, 0.8f}, {centre, 1.0f}}, {{1.0f, 0.0f}, {1.0f, 1.0f}});
  return g;
}

void GradientSky::Rebuild() {
  // A bad index throws here, before the stored gradient or the sky changes.
  gradient_ = BuildDefaultGradient(defaultColorIndex());
  SkyGradient* sky = GetComponent<SkyGradient>();
  if (!sky) sky = gameObject()->AddComponent<SkyGradient>();
  sky->gradient = gradient_;
  sky->useGradient = true;
}

}  // namespace tw
