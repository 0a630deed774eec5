// Platform seam: the window and its input. A platform provides a runner like runWindow: a screen
// that shows RenderModule::screen() after each frame; pointer, touch, key and wheel events pushed
// into InputModule (engine/input/Input.hpp) between frames, in screen pixels with y up; focus and
// pause sent to the world; frames stepped at the real frame time. Here SDL2.
#pragma once

#include "app/RunOptions.hpp"

namespace tw {

// Runs the app in a desktop window at the real frame time, until the window is closed, the app
// quits, the script quits or --seconds have passed. The world's screen keeps the asked
// resolution (720 x 1280 when none is given) and the picture is scaled into a window that fits
// the display. The left mouse button is the finger; with Ctrl or Shift held, a press makes two
// fingers mirrored about the coloring page's centre, for pinching (MirroredFinger); the mouse
// wheel goes to the world's input as it turns. Returns the exit status: 2 when no window can be
// opened.
int runWindow(const RunOptions& options);

}  // namespace tw
