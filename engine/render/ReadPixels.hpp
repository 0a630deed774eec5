#pragma once

#include "engine/render/Rect.hpp"

namespace tw {

class Texture2D;

// Copies pixels of the active render target (RenderTexture::active(), or the screen when none is
// active) into `dst`, as Texture2D.ReadPixels does: the source rectangle, in target pixels with y
// up, lands with its lower-left corner at (destX, destY) of `dst`. What falls outside either
// picture is skipped. The target is drawn first if it has not been drawn this frame, so a
// headless run reads a real picture too. Call dst.Apply() afterwards, as with any pixel edit.
void ReadPixels(Texture2D& dst, const Rect& source, int destX, int destY);

}  // namespace tw
