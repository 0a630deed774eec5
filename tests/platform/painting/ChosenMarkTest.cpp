// The paint controls show which colour, tool and brush size are in use: a ring and a raised
// control, seen on the screen.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/GameObject.hpp"
#include "platform/painting/ChosenMark.hpp"
#include "platform/painting/PaintSettings.hpp"
#include "platform/painting/PaletteColor.hpp"
#include "tests/engine/ui/UiScene.hpp"

namespace tw {
namespace {

class ChosenMarkTest : public ::testing::Test {
 protected:
  void SetUp() override { PaintSettings::resetStatics(); }
  void TearDown() override { PaintSettings::resetStatics(); }
};

TEST_F(ChosenMarkTest, TheControlOfTheCurrentSettingWearsTheRingAndStandsRaised) {
  test::UiScene ui(400, 200);
  const auto control = [&](const char* name, Vector2 at, Color c, ChosenMark::Setting what) {
    Image* img = ui.image(name, at, {80, 60}, c);
    auto* mark = img->gameObject()->AddComponent<ChosenMark>();
    mark->setting = what;
    return mark;
  };
  using S = ChosenMark::Setting;
  const Color red(0.9f, 0.2f, 0.2f), blue(0.1f, 0.4f, 0.9f);
  ChosenMark* swatches[2] = {control("Red", {-150, 50}, red, S::Color), control("Blue", {-50, 50}, blue, S::Color)};
  auto* redSwatch = swatches[0]->gameObject()->AddComponent<PaletteColor>();
  redSwatch->color = red;
  redSwatch->chosenAtStart = true;
  swatches[1]->gameObject()->AddComponent<PaletteColor>()->color = blue;
  ChosenMark* eraser = control("Eraser", {50, 50}, Color::white(), S::Tool);
  eraser->tool = PaintTool::Eraser;
  ChosenMark* small = control("Small", {150, 50}, Color::white(), S::BrushSize);
  small->brushSize = 12;
  ui.frame();

  // Which of the four controls wear the ring; a ringed control is raised, the others are not.
  const auto ringed = [&] {
    std::vector<bool> out;
    for (ChosenMark* m : {swatches[0], swatches[1], eraser, small}) {
      const bool ring = m->ring() && m->ring()->activeSelf();
      EXPECT_EQ(m->transform()->localScale().x, ring ? 1.1f : 1.0f) << m->gameObject()->name();
      out.push_back(ring);
    }
    return out;
  };
  // The swatch marked for the start made its colour the current one; the brush and medium size
  // are the defaults, so the eraser and small size are not chosen.
  EXPECT_EQ(PaintSettings::color, red);
  EXPECT_EQ(ringed(), (std::vector<bool>{true, false, false, false}));
  // The ring is on the screen: the red swatch's edge is dark, the blue one's is blue.
  EXPECT_LT(ui.pixel(200 - 150 - 42, 150).r, 0.3f);
  EXPECT_GT(ui.pixel(200 - 50 - 38, 150).b, 0.8f);

  ui.click({150, 150});  // the blue swatch
  PaintSettings::tool = PaintTool::Eraser;
  PaintSettings::setBrushSize(12);
  ui.frame();
  EXPECT_EQ(ringed(), (std::vector<bool>{false, true, true, true}));
  EXPECT_GT(ui.pixel(200 - 150 - 38, 150).r, 0.8f);
  EXPECT_LT(ui.pixel(200 - 50 - 42, 150).b, 0.3f);
}

}  // namespace
}  // namespace tw
