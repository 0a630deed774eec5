// Platform seam, the browser's side: the window and its input (app/WindowRunner.hpp) on the
// page's canvas.
#pragma once

#include "app/RunOptions.hpp"

namespace tw {

// Runs the app on the page, one frame per frame the browser draws (at most the app's target rate)
// at the real frame time: the screen is the canvas at the device's pixel ratio and follows its
// size (a rotation, a resize), touches are fingers, the page's sound plays once the user has
// touched it, and /data is written to IndexedDB after each frame that saved something. Returns
// at once (the page's frames go on) with the status 0, or with the status of a run that could
// not start.
int runBrowser(const RunOptions& options);

}  // namespace tw
