#pragma once

#include <vector>

#include "engine/ui/UiLayout.hpp"

namespace tw {

class Rasterizer;

// Draws laid-out UI nodes in order: on each object its image, then its text (with the outline
// behind it). Widgets of a button show the button's state; masks clip what is below them.
void drawUi(const std::vector<UiNode>& nodes, Rasterizer& ras);

}  // namespace tw
