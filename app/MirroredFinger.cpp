/*
 * Finds the point a pinch is mirrored about, from the shown page's rectangle or else from the
 * screen size.
 */
#include "app/MirroredFinger.hpp"

#include "engine/ui/RectTransform.hpp"
#include "platform/painting/ColoringPage.hpp"

namespace tw {

Vector2 MirroredFinger::centreIn(World& world) {
  if (const ColoringPage* page = ColoringPage::shown(world))
    if (const auto* rt = dynamic_cast<const RectTransform*>(page->transform())) {
      Vector3 c[4];
      rt->GetWorldCorners(c);
      // The midpoint of a diagonal: corners (100, 200) and (500, 800) give (300, 500).
      return {(c[0].x + c[2].x) * 0.5f, (c[0].y + c[2].y) * 0.5f};
    }
  return {static_cast<float>(world.screen().width) * 0.5f, static_cast<float>(world.screen().height) * 0.5f};
}

}  // namespace tw
