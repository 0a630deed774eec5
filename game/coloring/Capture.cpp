/*
 * Renders a camera into a temporary texture, reads the pixels back and writes them as a PNG.
 * MakeScreenshot just stores the size and raises a flag that Update acts on, so several requests
 * before one Update give a single picture, at the last size asked for.
 */
#include "game/coloring/Capture.hpp"

#include <fmt/format.h>

#include "engine/core/Application.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/files/WholeFile.hpp"
#include "engine/render/ImageCodec.hpp"
#include "engine/render/ReadPixels.hpp"
#include "engine/render/RenderTexture.hpp"
#include "engine/render/Texture2D.hpp"

namespace tw {

void Capture::MakeScreenshot(int width, int height) {
  _make_screenshot = true;
  _width = width;
  _height = height;
}

void Capture::Update() {
  if (!_make_screenshot) return;
  // Lowered before the work, so a refused size is not tried again on each frame.
  _make_screenshot = false;
  makeScreenshot();
}

void Capture::makeScreenshot() {
  // Checked before the camera is touched: 0x600 is refused with a warning and changes nothing
  // else.
  if (_width <= 0 || _height <= 0 || _width > Texture2D::kMaxSide || _height > Texture2D::kMaxSide) {
    Debug::LogWarning(fmt::format("Capture: cannot take a {}x{} screenshot", _width, _height));
    return;
  }
  Camera& cam = *_cam;
  // 24-bit depth; anti-aliasing, trilinear filtering and anisotropy have no counterpart in our
  // rasterizer and are left out.
  RenderTexture* rt = RenderTexture::GetTemporary(_width, _height, 24);
  // Kept to be put back below, since the shot needs an opaque black background.
  const CameraClearFlags flags = cam.clearFlags;
  const Color background = cam.backgroundColor;
  cam.clearFlags = CameraClearFlags::SolidColor;
  cam.backgroundColor = Color(0, 0, 0, 1);
  cam.targetTexture = rt;
  cam.gameObject()->SetActive(true);
  cam.Render();
  RenderTexture* previous = RenderTexture::active();
  // ReadPixels takes its pixels from the active render texture, so rt is active just for the read.
  RenderTexture::setActive(rt);
  Texture2D shot(_width, _height);
  ReadPixels(shot, Rect(0, 0, static_cast<float>(_width), static_cast<float>(_height)), 0, 0);
  shot.Apply();
  RenderTexture::setActive(previous);
  const std::filesystem::path folder = Application::persistentDataPath() / "screenshots";
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  // Named by size alone: two 800x600 shots share 800x600.png.
  const std::filesystem::path file = folder / fmt::format("{0}x{1}.png", _width, _height);
  if (const FileWriteResult written = writeFileWhole(file, EncodeToPNG(shot)); !written)
    Debug::LogError("Capture: could not write " + file.string() + ": " + written.error);
  RenderTexture::ReleaseTemporary(rt);
  cam.targetTexture = nullptr;
  cam.clearFlags = flags;
  cam.backgroundColor = background;
  cam.gameObject()->SetActive(false);
}

}  // namespace tw
