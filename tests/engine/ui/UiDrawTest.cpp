// What the UI looks like: fills, text placement, insets, scaling, button states, outlines, masks.
#include <gtest/gtest.h>

#include <string>

#include "engine/render/Font.hpp"
#include "engine/render/Sprite.hpp"
#include "engine/render/Texture2D.hpp"
#include "engine/ui/Outline.hpp"
#include "engine/ui/RectMask2D.hpp"
#include "engine/ui/Text.hpp"
#include "tests/engine/ui/UiScene.hpp"

namespace tw {
namespace {

using test::bright;
using test::UiScene;

// The parameter is the fill amount, from 0 for nothing to 1 for the whole rectangle.
class UiFillTest : public ::testing::TestWithParam<float> {};

TEST_P(UiFillTest, AFilledImageCoversItsFillAmountFromTheLeft) {
  UiScene s;
  Image* img = s.image("Bar", {0, 0}, {100, 40}, Color::white());
  img->type = ImageType::Filled;
  img->setFillAmount(GetParam());
  s.frame();
  // The rectangle spans x 50..150, y 30..70.
  const auto lit = s.lit(bright);
  // Adding a half before the cast rounds to the nearest pixel, so a product just under a whole
  // number does not lose a column.
  const int width = static_cast<int>(100 * GetParam() + 0.5f);
  EXPECT_EQ(lit.count, width * 40);
  // An amount of 0 lights nothing, which leaves no bounds to compare; the count alone covers that
  // case.
  if (width > 0) {
    EXPECT_EQ(lit.bounds.x0, 50);
    EXPECT_EQ(lit.bounds.x1, 50 + width);
    EXPECT_EQ(lit.bounds.y0, 30);
    EXPECT_EQ(lit.bounds.y1, 70);
  }
}

INSTANTIATE_TEST_SUITE_P(Amounts, UiFillTest, ::testing::Values(1.0f, 0.5f, 0.25f, 0.0f));

// One anchor with the place it should put the text. The name becomes part of the test's name, so
// it must be unique and hold only letters, digits or underscores.
struct AlignCase {
  TextAnchor anchor;
  const char* name;
  int col, row;  // 0 left/top, 1 centre, 2 right/bottom
};

class UiTextAlignTest : public ::testing::TestWithParam<AlignCase> {};

TEST_P(UiTextAlignTest, TextDrawsInsideItsRectangleAtItsAlignment) {
  UiScene s;
  // x 20..180, y 20..80
  Text* t = s.widget("Label", {0, 0}, {160, 60})->gameObject()->AddComponent<Text>();
  t->text = "Hi there";
  t->fontSize = 20;
  t->color = Color::white();
  t->alignment = GetParam().anchor;
  s.frame();
  const auto lit = s.lit([](const Color& c) { return c.r > 0.3f; });
  // Makes sure text was really drawn before its bounds are judged.
  ASSERT_GT(lit.count, 50);
  EXPECT_GE(lit.bounds.x0, 20);
  EXPECT_LE(lit.bounds.x1, 180);
  EXPECT_GE(lit.bounds.y0, 20);
  EXPECT_LE(lit.bounds.y1, 80);
  const int cx = (lit.bounds.x0 + lit.bounds.x1) / 2, cy = (lit.bounds.y0 + lit.bounds.y1) / 2;
  // Distances from the left edge, centre and right edge, picked by col; wantY does the same from
  // the top by row. Rows count upward, so the top edge is y 80. Ink spanning x 22..98 gives {2,
  // 40, 82}: it passes as left aligned and fails as centred or right aligned.
  const int wantX[3] = {lit.bounds.x0 - 20, 100 - cx, 180 - lit.bounds.x1};
  const int wantY[3] = {80 - lit.bounds.y1, 50 - cy, lit.bounds.y0 - 20};
  // Near the chosen edge or centre (glyphs carry a little side bearing and line spacing).
  EXPECT_LE(std::abs(wantX[GetParam().col]), 4) << "x " << lit.bounds.x0 << ".." << lit.bounds.x1;
  EXPECT_LE(std::abs(wantY[GetParam().row]), 6) << "y " << lit.bounds.y0 << ".." << lit.bounds.y1;
}

INSTANTIATE_TEST_SUITE_P(Anchors, UiTextAlignTest,
                         ::testing::Values(AlignCase{TextAnchor::UpperLeft, "UpperLeft", 0, 0},
                                           AlignCase{TextAnchor::MiddleCenter, "MiddleCenter", 1, 1},
                                           AlignCase{TextAnchor::LowerRight, "LowerRight", 2, 2},
                                           AlignCase{TextAnchor::UpperRight, "UpperRight", 2, 0},
                                           AlignCase{TextAnchor::LowerLeft, "LowerLeft", 0, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

// The label is 80 wide about the centre at x 100, so wrapped lines must stay within x 60..140.
TEST(UiDrawTest, LongTextWrapsToTheWidthAndLinesThatDoNotFitAreLeftOut) {
  UiScene s;
  Text* t = s.widget("Label", {0, 0}, {80, 90})->gameObject()->AddComponent<Text>();
  t->text = "one two three four five six seven";
  t->fontSize = 16;
  t->color = Color::white();
  s.frame();
  const auto wrapped = s.lit([](const Color& c) { return c.r > 0.3f; });
  EXPECT_GE(wrapped.bounds.x0, 60);
  EXPECT_LE(wrapped.bounds.x1, 140);
  EXPECT_GT(wrapped.bounds.y1 - wrapped.bounds.y0, 40);  // several lines

  // Same text and width, but now only 20 high. The ink must fit that height, and the count above 0
  // shows that the line which fits is still drawn instead of the whole text being dropped.
  static_cast<RectTransform*>(t->transform())->setSizeDelta({80, 20});
  s.frame();
  const auto cut = s.lit([](const Color& c) { return c.r > 0.3f; });
  EXPECT_LE(cut.bounds.y1 - cut.bounds.y0, 20);  // one line only
  EXPECT_GT(cut.count, 0);
}

// The edges to measure from and the rectangle that should result, with y counted up from the
// bottom of the canvas.
struct InsetCase {
  const char* name;
  RectTransform::Edge horizontal, vertical;
  PixelRect want;  // on a 200 x 100 canvas, 50 x 30 at 10 from the edges
};

class UiInsetTest : public ::testing::TestWithParam<InsetCase> {};

TEST_P(UiInsetTest, AnInsetFromTheParentsEdgesLandsThere) {
  UiScene s;
  Image* img = s.image("Box", {0, 0}, {1, 1}, Color::white());
  auto* rt = static_cast<RectTransform*>(img->transform());
  // Each call settles one axis, replacing the 1 x 1 start size there, and the second must leave
  // the first one's result alone.
  rt->SetInsetAndSizeFromParentEdge(GetParam().horizontal, 10, 50);
  rt->SetInsetAndSizeFromParentEdge(GetParam().vertical, 10, 30);
  const PixelRect& w = GetParam().want;
  Vector3 corners[4];
  // Corner 0 is the lower left and corner 2 the upper right. They are read before any frame is
  // drawn, so the inset has to show in the transform at once and not only after drawing.
  rt->GetWorldCorners(corners);
  EXPECT_FLOAT_EQ(corners[0].x, static_cast<float>(w.x0));
  EXPECT_FLOAT_EQ(corners[0].y, static_cast<float>(w.y0));
  EXPECT_FLOAT_EQ(corners[2].x, static_cast<float>(w.x1));
  EXPECT_FLOAT_EQ(corners[2].y, static_cast<float>(w.y1));
  s.frame();
  const auto lit = s.lit(bright);
  EXPECT_EQ(lit.count, 50 * 30);
  EXPECT_EQ(lit.bounds.x0, w.x0);
  EXPECT_EQ(lit.bounds.y0, w.y0);
  EXPECT_EQ(lit.bounds.x1, w.x1);
  EXPECT_EQ(lit.bounds.y1, w.y1);
}

// Worked for RightBottom: the right side is 200 - 10 = 190 and the left 190 - 50 = 140, while y
// runs from 10 to 10 + 30 = 40. For LeftTop the top is 100 - 10 = 90 and the bottom 90 - 30 = 60.
INSTANTIATE_TEST_SUITE_P(
    Edges, UiInsetTest,
    ::testing::Values(
        InsetCase{"LeftTop", RectTransform::Edge::Left, RectTransform::Edge::Top, {10, 60, 60, 90}},
        InsetCase{"RightBottom", RectTransform::Edge::Right, RectTransform::Edge::Bottom, {140, 10, 190, 40}},
        InsetCase{"LeftBottom", RectTransform::Edge::Left, RectTransform::Edge::Bottom, {10, 10, 60, 40}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(UiDrawTest, AReferenceResolutionScalesCanvasUnitsToTheScreen) {
  UiScene s;
  s.canvas->referenceResolution = {400, 200};
  // 200 / 400 and 100 / 200 are both 0.5, so how the two ratios are weighed makes no difference
  // here.
  EXPECT_FLOAT_EQ(s.canvas->scaleFactor(), 0.5f);
  Image* img = s.image("Box", {40, 0}, {100, 40}, Color::white());
  s.frame();
  // 100 x 40 units are 50 x 20 pixels, 20 pixels right of the centre.
  const auto lit = s.lit(bright);
  EXPECT_EQ(lit.count, 50 * 20);
  // The centre lands at 100 + 40 * 0.5 = 120, and half the drawn width is 25, hence 95.
  EXPECT_EQ(lit.bounds.x0, 95);
  EXPECT_EQ(lit.bounds.y0, 40);
  // The canvas is 400 x 200 units whatever the screen.
  EXPECT_FLOAT_EQ(RectTransform::rectOf(*s.canvas->transform()).width, 400.0f);
  EXPECT_FLOAT_EQ(img->transform()->position().x, 120.0f);  // world positions are screen pixels
}

// A 200 x 100 screen against a 100 x 100 reference: blending the two ratios would make a
// reference-wide row 141 pixels on a screen 100 high; shrinking keeps the whole reference on it.
TEST(UiDrawTest, AShrinkingCanvasKeepsTheWholeReferenceOnAScreenOfAnotherShape) {
  UiScene s;
  s.canvas->referenceResolution = {100, 100};
  s.canvas->matchWidthOrHeight = 0.5f;
  // The ratios are 200 / 100 = 2 and 100 / 100 = 1. Halfway between them is the geometric mean,
  // the square root of 2, not the plain average of 1.5.
  EXPECT_NEAR(s.canvas->scaleFactor(), 1.4142f, 1e-3f);
  s.canvas->screenMatchMode = ScreenMatchMode::Shrink;
  // Shrink takes the smaller ratio, 1, whatever matchWidthOrHeight says.
  EXPECT_FLOAT_EQ(s.canvas->scaleFactor(), 1.0f);
  s.canvas->referenceResolution = {400, 100};  // wider than the screen: the width decides
  // Now the width gives 200 / 400 = 0.5 and the height still gives 1, so the smaller one comes
  // from the width. The canvas is then 200 / 0.5 = 400 units wide.
  EXPECT_FLOAT_EQ(s.canvas->scaleFactor(), 0.5f);
  EXPECT_FLOAT_EQ(s.canvas->canvasRect().width, 400.0f);
}

TEST(UiDrawTest, AButtonLooksNormalPressedOrDisabled) {
  UiScene s;
  Button* b = s.button("Button", {0, 0}, {40, 40}, nullptr);
  s.frame();
  EXPECT_NEAR(s.pixel(100, 50).r, 1.0f, 0.01f);
  // The button covers x 80..120 and y 30..70, so this is its middle. Pointer calls are followed by
  // a frame before the pixel is read, since the look is checked as drawn.
  s.input->pointerDown({100, 50});
  s.frame();
  EXPECT_NEAR(s.pixel(100, 50).r, 0.784f, 0.01f);
  s.input->pointerUp({100, 50});
  s.frame();
  EXPECT_NEAR(s.pixel(100, 50).r, 1.0f, 0.01f);
  // Disabled only after the release has been drawn, so the pressed tint plays no part in the last
  // reading.
  b->interactable = false;
  s.frame();
  // The disabled tint is half transparent over the black screen.
  EXPECT_NEAR(s.pixel(100, 50).r, 0.784f * 0.502f, 0.02f);
}

TEST(UiDrawTest, AnOutlineDrawsItsColourAroundTheText) {
  // Counts pixels that are strongly red with little green. White text over black gives equal red
  // and green even at soft glyph edges, so without an outline none can match. Each call builds its
  // own scene, so the two counts do not affect each other.
  auto redPixels = [](bool withOutline) {
    UiScene s;
    Text* t = s.widget("Label", {0, 0}, {160, 60})->gameObject()->AddComponent<Text>();
    t->text = "Outlined";
    t->fontSize = 24;
    t->color = Color::white();
    if (withOutline) {
      auto* o = t->gameObject()->AddComponent<Outline>();
      o->effectColor = Color::red();
      o->effectDistance = {2, -2};
    }
    s.frame();
    return s.lit([](const Color& c) { return c.r > 0.5f && c.g < 0.2f; }).count;
  };
  EXPECT_EQ(redPixels(false), 0);
  EXPECT_GT(redPixels(true), 100);
}

TEST(UiDrawTest, AFontAssetDecidesTheStyleDrawn) {
  // Bold strokes cover more pixels than regular ones; a font asset overrides the widget's style.
  auto ink = [](FontStyle widgetStyle, const Font* font) {
    UiScene s;
    Text* t = s.widget("Label", {0, 0}, {180, 60})->gameObject()->AddComponent<Text>();
    t->text = "Ink";
    t->fontSize = 36;
    t->color = Color::white();
    t->fontStyle = widgetStyle;
    // The cast only fits the const pointer to the widget's field; both fonts live until the end of
    // the test, past every frame that uses them.
    t->font = const_cast<Font*>(font);
    s.frame();
    return s.lit(bright).count;
  };
  const Font bold("bold", FontStyle::Bold), regular("regular", FontStyle::Normal);
  // Asking for 15 percent more ink keeps a few stray edge pixels from passing as bold.
  EXPECT_GT(ink(FontStyle::Normal, &bold), ink(FontStyle::Normal, nullptr) * 1.15);
  // Equal counts are expected exactly, because the same word in the same style and place should
  // light the same pixels.
  EXPECT_EQ(ink(FontStyle::Bold, &regular), ink(FontStyle::Normal, nullptr));
  EXPECT_EQ(ink(FontStyle::Bold, nullptr), ink(FontStyle::Normal, &bold));
}

TEST(UiDrawTest, AMaskClipsWhatIsBelowIt) {
  UiScene s;
  RectTransform* viewport = s.widget("Viewport", {0, 0}, {40, 40});
  viewport->gameObject()->AddComponent<RectMask2D>();
  // The image is larger than the 200 x 100 screen and hangs below the viewport, so only the mask
  // can cut it down to x 80..120.
  s.image("Big", {0, 0}, {300, 300}, Color::white(), viewport);
  s.frame();
  const auto lit = s.lit(bright);
  EXPECT_EQ(lit.count, 40 * 40);
  EXPECT_EQ(lit.bounds.x0, 80);
  EXPECT_EQ(lit.bounds.x1, 120);
}

TEST(UiDrawTest, ATurnedImageDrawsTurned) {
  UiScene s;
  Image* img = s.image("Diamond", {0, 0}, {40, 40}, Color::white());
  img->transform()->setLocalEulerAngles({0, 0, 45});
  s.frame();
  EXPECT_TRUE(bright(s.pixel(100, 50)));
  // Half the diagonal of a 40 square is about 28.3, so a point 26 above the centre is inside the
  // turned shape.
  EXPECT_TRUE(bright(s.pixel(100, 76)));   // a corner points up, 28 px from the centre
  // This point is 18 right and 18 up. The upright square reaches 20 each way and would cover it,
  // but the diamond ends where the two offsets add up to 28.3, and here they make 36.
  EXPECT_FALSE(bright(s.pixel(118, 68)));  // where the upright square's corner would be
}

TEST(UiDrawTest, AnImageShowsItsSpriteStretchedAndTinted) {
  UiScene s;
  auto tex = std::make_shared<Texture2D>(2, 1);
  tex->SetPixel(0, 0, Color::red());
  tex->SetPixel(1, 0, Color::white());
  Sprite sprite("Flag", tex);
  Image* img = s.image("Flag", {0, 0}, {100, 40}, Color{1, 1, 0, 1});  // yellow tint
  img->sprite = &sprite;
  s.frame();
  // The image spans x 50..150 with the two texels meeting at 100. Both samples lie near the outer
  // ends, away from that seam, so blending between the texels would not disturb them.
  const Color left = s.pixel(60, 50), right = s.pixel(140, 50);
  EXPECT_GT(left.r, 0.9f);
  EXPECT_LT(left.g, 0.1f);  // red stays red under yellow
  EXPECT_GT(right.r, 0.9f);
  EXPECT_GT(right.g, 0.9f);
  EXPECT_LT(right.b, 0.1f);  // white turns yellow
}

}  // namespace
}  // namespace tw
