#pragma once

#include <vector>

#include "engine/ui/UiLayout.hpp"

namespace tw {

class DrawList;

// Draws laid-out UI nodes in order: on each object its image, then its text (with the outline
// behind it). Widgets of a button show the button's state; masks clip what is below them. Put
// aside in `list`, to be drawn over the picture.
void drawUi(const std::vector<UiNode>& nodes, DrawList& list);

}  // namespace tw
