// A coloring page in the real executable: a scripted stroke after the first release, a scripted
// pinch that zooms and blocks painting, and the page still painted after a restart.
#include <gtest/gtest.h>

#include "tests/app/PictureScene.hpp"

namespace tw::test {
namespace {

// On a 400 x 400 screen: a 300 x 300 frame (pan and zoom) holding page "7" (the apple).
const char* kPageScene = R"({"objects": [
  {"name": "Main Camera", "tag": "MainCamera", "components": [{"type": "Camera", "backgroundColor": [0, 0, 0, 1]}]},
  {"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}], "children": [
    {"name": "Menu", "active": false, "components": [{"type": "RectTransform", "sizeDelta": [10, 10]}]},
    {"name": "Frame", "components": [{"type": "RectTransform", "sizeDelta": [300, 300]},
       {"type": "CanvasObjectManipulation", "m_MainMenuDialog": "Canvas/Menu", "canvasObject": "Canvas/Frame/7"}],
     "children": [{"name": "7", "components": [{"type": "RectTransform", "sizeDelta": [300, 300]},
       {"type": "ColoringPage", "canvasWidth": 300, "canvasHeight": 300}]}]}]}]})";

int reddish(const Texture2D& t) {
  int n = 0;
  for (const Color& c : t.GetPixels()) n += c.r > 0.8f && c.g < 0.25f && c.b < 0.25f;
  return n;
}

TEST(ColoringPageRun, AScriptedStrokeIsKeptAcrossARestartAndAScriptedPinchZoomsWithoutPainting) {
  TempDir dir;
  writeFile(dir / "page.json", kPageScene);
  // The first tap only lets painting start; then a stroke across the apple, 8 pixels a frame,
  // one move in the middle of each frame; then a pinch that doubles the zoom.
  std::string stroke;
  for (int i = 1; i <= 30; ++i)
    stroke += R"({"t": )" + std::to_string(0.5 + (i + 0.5) / 60.0) + R"(, "type": "move", "x": )" +
              std::to_string(80 + 8 * i) + R"(, "y": 200},)";
  writeFile(dir / "script.json", R"([
    {"t": 0.10, "type": "down", "x": 200, "y": 200}, {"t": 0.15, "type": "up", "x": 200, "y": 200},
    {"t": 0.50, "type": "down", "x": 80, "y": 200}, )" +
                                     stroke + R"(
    {"t": 1.00, "type": "up", "x": 320, "y": 200},
    {"t": 1.02, "type": "screenshot", "file": ")" +
                                     (dir / "before.png").string() + R"("},
    {"t": 1.10, "type": "touches", "touches": [[150, 120], [250, 120]]},
    {"t": 1.20, "type": "touches", "touches": [[100, 120], [300, 120]]},
    {"t": 1.30, "type": "touches", "touches": []},
    {"t": 1.50, "type": "screenshot", "file": ")" +
                                     (dir / "zoomed.png").string() + R"("},
    {"t": 1.60, "type": "quit"}])");
  const std::string args = "--headless --resolution 400x400 --seconds 5 --data-dir " + dir.str() + " --scene " +
                           (dir / "page.json").string();
  const RunResult r = runApp(args + " --script " + (dir / "script.json").string());
  ASSERT_EQ(r.status, 0) << r.output;
  const auto allowed = r.output.find("GloabalVariable.m_IsMovingOrZooming False");
  ASSERT_NE(allowed, std::string::npos) << r.output.substr(0, 2000);
  EXPECT_NE(r.output.find("GloabalVariable.m_IsMovingOrZooming True", allowed), std::string::npos);

  const auto page = decodePngFile(dir / "pages" / "7.png");
  ASSERT_TRUE(page);
  EXPECT_EQ(page->width(), 300);
  EXPECT_GT(reddish(*page), 3000);
  const auto before = decodePngFile(dir / "before.png");
  const auto zoomed = decodePngFile(dir / "zoomed.png");
  ASSERT_TRUE(before && zoomed);
  // Before the pinch the corner of the screen is the black background; zoomed in, the page
  // covers it.
  EXPECT_LT(before->GetPixel(5, 5).r, 0.1f);
  EXPECT_GT(zoomed->GetPixel(5, 5).r, 0.9f);
  EXPECT_GT(reddish(*zoomed), reddish(*before));

  writeFile(dir / "again.json", R"([{"t": 0.2, "type": "screenshot", "file": ")" + (dir / "again.png").string() +
                                    R"("}, {"t": 0.3, "type": "quit"}])");
  const RunResult r2 = runApp(args + " --script " + (dir / "again.json").string());
  ASSERT_EQ(r2.status, 0) << r2.output;
  EXPECT_EQ(r2.output.find("starts clean"), std::string::npos);
  const auto again = decodePngFile(dir / "again.png");
  ASSERT_TRUE(again);
  EXPECT_EQ(reddish(*again), reddish(*before));
}

}  // namespace
}  // namespace tw::test
