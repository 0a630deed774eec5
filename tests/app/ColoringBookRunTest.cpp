// The coloring book in the real executable: a scripted session that starts the book, opens
// picture "7", fills three regions in red, paints a stroke and exports; the JPEG in the album,
// the share record, and the painted page after a restart.
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/math/Vector2.hpp"
#include "engine/render/ImageCodec.hpp"
#include "tests/app/ColoringScript.hpp"
#include "tests/app/PictureScene.hpp"
#include "tests/support/DumpJson.hpp"

namespace tw::test {
namespace {

struct Counts {
  int red = 0, blue = 0;
};
Counts colours(const Texture2D& t) {
  Counts c;
  for (const Color& p : t.GetPixels()) {
    c.red += p.r > 0.75f && p.g < 0.35f && p.b < 0.35f;
    c.blue += p.b > 0.6f && p.r < 0.35f && p.g < 0.65f;
  }
  return c;
}

std::unique_ptr<Texture2D> decodeJpegFile(const std::filesystem::path& file) {
  const std::string bytes = readFile(file);
  return DecodeJPG(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
}

std::vector<std::filesystem::path> albumFiles(const TempDir& dir) {
  std::vector<std::filesystem::path> out;
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(dir / "Pictures" / "MyGallery", ec)) out.push_back(e.path());
  std::sort(out.begin(), out.end());
  return out;
}

TEST(ColoringBookRun, AScriptedSessionExportsTheRedPageToTheAlbumAndTheColoursSurviveARestart) {
  TempDir dir;
  std::string script = "[\n" + click(0.3, "StartButton") + click(0.6, "7") +
                       tap(0.8, kBody) +  // the first release lets painting start; it paints nothing
                       click(1.1, "BucketButton") + click(1.15, "Color_1") + tap(1.3, kBody) + tap(1.5, kLeaf) +
                       tap(1.7, kAround) + click(2.0, "BrushButton") + click(2.05, "Color_7") +
                       click(2.1, "BrushLarge") + event(2.3, R"("type": "down", "x": 300, "y": 1000)");
  for (int i = 1; i <= 40; ++i)
    script +=
        event(2.3 + (i + 0.5) / 60.0, "\"type\": \"move\", \"x\": " + std::to_string(300 + 8 * i) + ", \"y\": 1000");
  script += event(3.1, R"("type": "up", "x": 620, "y": 1000)") + click(3.3, "ExportButton") +
            event(3.4, "\"type\": \"screenshot\", \"file\": \"" + (dir / "saved.png").string() + "\"") +
            event(4.6, "\"type\": \"screenshot\", \"file\": \"" + (dir / "share.png").string() + "\"") +
            R"({"t": 4.8, "type": "quit"}])";
  writeFile(dir / "script.json", script);
  const std::string base = "--headless --scene coloring --seconds 10 --data-dir " + dir.str();
  const RunResult r = runApp(base + " --now 2026-05-03T10:00:00 --script " + (dir / "script.json").string());
  ASSERT_EQ(r.status, 0) << r.output;
  EXPECT_NE(r.output.find("TRANSFORM NAME 7"), std::string::npos);

  const auto album = albumFiles(dir);
  ASSERT_EQ(album.size(), 1u) << r.output.substr(0, 3000);
  EXPECT_EQ(album[0].filename().string(), "ColorBookPhoto_5-3-2026_10-00-03_AM.jpg");
  const RunResult id = runCommand("identify -format '%m %w %h' " + album[0].string());
  ASSERT_EQ(id.status, 0) << "ImageMagick's identify is needed (scripts/setup installs it): " << id.output;
  int w = 0, h = 0;
  char format[16] = {};
  ASSERT_EQ(std::sscanf(id.output.c_str(), "%15s %d %d", format, &w, &h), 3) << id.output;
  EXPECT_STREQ(format, "JPEG");
  // Cropped to the page (its 1000 page pixels show as about 864 screen pixels), none of the
  // screen around it.
  EXPECT_NEAR(w, 864, 4);
  EXPECT_NEAR(h, 864, 4);
  const auto art = decodeJpegFile(album[0]);
  ASSERT_NE(art, nullptr);
  const Counts exported = colours(*art);
  EXPECT_GT(exported.red, w * h / 2) << "the body, the leaf and the page around the apple are red";
  EXPECT_GT(exported.blue, 1000) << "the brush stroke";
  EXPECT_LT(art->GetPixel(w / 2, h / 2).g, 0.35f);

  const std::string shares = readFile(dir / "shares.jsonl");
  EXPECT_NE(shares.find("\"title\":\"Share My ArtWork\""), std::string::npos) << shares;
  EXPECT_NE(shares.find("ColorBookPhoto_5-3-2026_10-00-03_AM.png"), std::string::npos) << shares;
  const auto sheet = decodePngFile(dir / "share.png");
  ASSERT_NE(sheet, nullptr);

  // A new run shows the page as it was left, and exports it again with its colours.
  writeFile(dir / "again.json",
            "[\n" + click(0.3, "StartButton") + click(0.6, "7") +
                event(0.9, "\"type\": \"screenshot\", \"file\": \"" + (dir / "again.png").string() + "\"") +
                click(1.0, "ExportButton") + R"({"t": 2.3, "type": "quit"}])");
  const RunResult r2 = runApp(base + " --now 2026-05-03T11:00:00 --script " + (dir / "again.json").string());
  ASSERT_EQ(r2.status, 0) << r2.output;
  EXPECT_EQ(r2.output.find("starts clean"), std::string::npos);
  const auto again = decodePngFile(dir / "again.png");
  ASSERT_NE(again, nullptr);
  EXPECT_GT(colours(*again).red, exported.red * 9 / 10);
  const auto album2 = albumFiles(dir);
  ASSERT_EQ(album2.size(), 2u);
  const auto art2 = decodeJpegFile(album2[1]);
  ASSERT_NE(art2, nullptr);
  const Counts re = colours(*art2);
  EXPECT_NEAR(re.red, exported.red, exported.red / 50);
  EXPECT_NEAR(re.blue, exported.blue, exported.blue / 10 + 50);
}

// Each service writes where the run's paths say: the store, the log, the records, the page, the
// export and the share records in the data directory, the album in the pictures directory given,
// and the ad settings read from the data directory.
TEST(ColoringBookRun, EveryServiceWritesUnderTheDataAndPicturesDirectoriesGiven) {
  TempDir dir;
  const auto data = dir / "data";
  const auto pictures = dir / "pictures";
  std::filesystem::create_directories(data);
  writeFile(data / "ads.json", "{");
  writeFile(dir / "script.json",
            "[\n" + click(0.2, "MoreGamesButton") + click(0.3, "StartButton") + click(0.6, "7") + tap(0.8, kBody) +
                click(1.1, "BucketButton") + click(1.15, "Color_1") + tap(1.3, kBody) + click(1.6, "ExportButton") +
                event(3.0, R"("type": "focus", "value": false)") + R"({"t": 3.2, "type": "quit"}])");
  const RunResult r =
      runApp("--headless --scene coloring --seconds 10 --now 2026-05-03T10:00:00 --data-dir " + data.string() +
             " --pictures-dir " + pictures.string() + " --script " + (dir / "script.json").string());
  ASSERT_EQ(r.status, 0) << r.output;

  EXPECT_NE(r.output.find((data / "ads.json").string() + ": "), std::string::npos) << r.output;
  for (const char* file : {"prefs.sqlite", "log.txt", "pages/7.png", "ColorBookPhoto_5-3-2026_10-00-01_AM.jpg",
                           "ColorBookPhoto_5-3-2026_10-00-01_AM.png", "shares.jsonl"})
    EXPECT_TRUE(std::filesystem::is_regular_file(data / file)) << file;
  EXPECT_TRUE(std::filesystem::is_regular_file(pictures / "MyGallery" / "ColorBookPhoto_5-3-2026_10-00-01_AM.jpg"));
  EXPECT_FALSE(std::filesystem::exists(data / "Pictures"));
  EXPECT_NE(runApp("analytics --data-dir " + data.string()).output.find("URL_CLICK"), std::string::npos);
  const RunResult reminder = runApp("notifications --data-dir " + data.string());
  EXPECT_EQ(reminder.status, 0);
  EXPECT_NE(reminder.output.find("Hey! be a Creative."), std::string::npos) << reminder.output;
}

}  // namespace
}  // namespace tw::test

namespace tw::test {
namespace {

TEST(ColoringBookRun, TheHomeScreenOpensBothScenesAndTheirHomeButtonsComeBack) {
  TempDir dir;
  writeFile(dir / "script.json", "[\n" + click(0.3, "ColoringBookButton") + click(0.8, "HomeSceneButton") +
                                     click(1.3, "LevelGameButton") + click(2.5, "HomeSceneButton") +
                                     R"({"t": 3.0, "type": "quit"}])");
  const RunResult r = runApp("--headless --seconds 5 --data-dir " + dir.str() + " --dump-state " +
                             (dir / "dump.json").string() + " --script " + (dir / "script.json").string());
  ASSERT_EQ(r.status, 0) << r.output;
  std::size_t at = 0;
  for (const char* scene : {"coloring", "home", "levels", "home"}) {
    at = r.output.find(std::string("Loading scene ") + scene, at);
    ASSERT_NE(at, std::string::npos) << scene << "\n" << r.output.substr(0, 2000);
    ++at;
  }
  EXPECT_EQ(r.output.find("[error]"), std::string::npos) << r.output.substr(0, 3000);
  EXPECT_EQ(r.output.find("no active button"), std::string::npos);
  // Back home at the end: its cards are there, the level game's hub is gone.
  const std::string dump = readFile(dir / "dump.json");
  EXPECT_NE(dump.find("\"name\": \"LevelGameButton\""), std::string::npos);
  EXPECT_EQ(dump.find("\"name\": \"Hub\""), std::string::npos);
}

}  // namespace
}  // namespace tw::test

namespace tw::test {
namespace {

Vector2 positionIn(const nlohmann::json& dump, const std::string& under, const std::string& name) {
  const nlohmann::json* root = findObject(dump["objects"], under);
  const nlohmann::json* o = root ? findObject((*root)["children"], name) : nullptr;
  if (!o) throw std::runtime_error("no " + under + "/.../" + name + " in the dump");
  return {(*o)["position"][0].get<float>(), (*o)["position"][1].get<float>()};
}

// Pixels of a screen picture within `r` pixels of a point that pass `is`.
template <class Is>
int around(const Texture2D& t, Vector2 at, int r, Is is) {
  int n = 0;
  for (int y = static_cast<int>(at.y) - r; y <= static_cast<int>(at.y) + r; ++y)
    for (int x = static_cast<int>(at.x) - r; x <= static_cast<int>(at.x) + r; ++x) n += is(t.GetPixel(x, y));
  return n;
}

bool dark(const Color& c) { return c.r < 0.25f && c.g < 0.25f && c.b < 0.3f; }
bool green(const Color& c) { return c.g > 0.55f && c.r < 0.6f && c.b < 0.4f && c.g > c.r + 0.1f; }
bool purple(const Color& c) { return c.r > 0.4f && c.b > 0.5f && c.g < 0.3f; }

// The checks a player would make on the first page: a fast stroke, two drags in pan/zoom mode,
// the palette showing the chosen colour, a fill taken back and brought back, and the thumbnail.
TEST(ColoringBookRun, AFastStrokePaintsPanModeOnlyPansTheChoiceShowsAndRedoBringsTheFillBack) {
  TempDir dir;
  const auto shot = [&](double t, const char* name) {
    return event(t, "\"type\": \"screenshot\", \"file\": \"" + (dir / name).string() + "\"");
  };
  const auto dump = [&](double t, const char* name) {
    return event(t, "\"type\": \"dump\", \"file\": \"" + (dir / name).string() + "\"");
  };
  const auto drag = [&](double t, int x0, int y0, int dx, int dy, int frames) {
    std::string s = event(t, "\"type\": \"down\", \"x\": " + std::to_string(x0) + ", \"y\": " + std::to_string(y0));
    for (int i = 1; i <= frames; ++i)
      s += event(t + (i + 0.5) / 60.0, "\"type\": \"move\", \"x\": " + std::to_string(x0 + dx * i / frames) +
                                           ", \"y\": " + std::to_string(y0 + dy * i / frames));
    return s + event(t + (frames + 1.5) / 60.0,
                     "\"type\": \"up\", \"x\": " + std::to_string(x0 + dx) + ", \"y\": " + std::to_string(y0 + dy));
  };
  constexpr int kAroundDog[2] = {170, 1640};  // page "_1", beside the dog
  std::string script = "[\n" + click(0.3, "StartButton") + dump(0.5, "rest.json") + shot(0.5, "rest.png") +
                       tap(0.7, kAroundDog) +            // lets painting start
                       drag(1.0, 200, 900, 680, 0, 4) +  // 170 pixels a frame, in red
                       dump(1.3, "stroke.json") + shot(1.3, "stroke.png") + click(1.4, "Color_9") +
                       shot(1.5, "purple.png") + click(1.6, "ZoomPanButton") + drag(1.7, 500, 1300, 100, 0, 10) +
                       dump(2.0, "pan1.json") + drag(2.1, 600, 1300, -100, 60, 10) + dump(2.4, "pan2.json") +
                       click(2.5, "ZoomPanButton") + click(2.6, "BucketButton") + click(2.65, "Color_4") +
                       tap(2.8, kAroundDog) + click(3.0, "UndoButton") + shot(3.1, "undone.png") +
                       click(3.2, "RedoButton") + shot(3.3, "redone.png") + R"({"t": 3.4, "type": "quit"}])";
  writeFile(dir / "script.json", script);
  const RunResult r = runApp("--headless --scene coloring --seconds 10 --data-dir " + dir.str() + " --dump-state " +
                             (dir / "end.json").string() + " --script " + (dir / "script.json").string());
  ASSERT_EQ(r.status, 0) << r.output;
  const auto json = [&](const char* name) { return nlohmann::json::parse(readFile(dir / name)); };
  const auto png = [&](const char* name) {
    auto t = decodePngFile(dir / name);
    if (!t) throw std::runtime_error(std::string("no picture ") + name);
    return t;
  };
  const std::string pages = "DrawingCanvas";

  // The fast stroke left a line across the page, and the page where it was.
  const Vector2 rest = positionIn(json("rest.json"), pages, "CB_GM_SET");
  EXPECT_EQ(positionIn(json("stroke.json"), pages, "CB_GM_SET"), rest);
  int red = 0;
  const auto stroke = png("stroke.png");
  for (int x = 200; x <= 880; ++x) red += stroke->GetPixel(x, 900).r > 0.8f && stroke->GetPixel(x, 900).g < 0.35f;
  EXPECT_GT(red, 680 * 8 / 10);

  // The palette shows the chosen colour: the ring left the red swatch for the purple one.
  const Vector2 redSwatch = positionIn(json("rest.json"), "UICanvas", "Color_1");
  const Vector2 purpleSwatch = positionIn(json("rest.json"), "UICanvas", "Color_9");
  const auto edge = [](Vector2 swatch) { return Vector2(swatch.x - 74, swatch.y); };  // inside the ring's dark band
  const auto before = png("stroke.png"), after = png("purple.png");
  EXPECT_GT(around(*before, edge(redSwatch), 1, dark), 6);
  EXPECT_EQ(around(*before, edge(purpleSwatch), 1, dark), 0);
  EXPECT_EQ(around(*after, edge(redSwatch), 1, dark), 0);
  EXPECT_GT(around(*after, edge(purpleSwatch), 1, dark), 6);

  // In pan/zoom mode both drags panned the page, one to one, and painted nothing (in purple).
  EXPECT_EQ(positionIn(json("pan1.json"), pages, "CB_GM_SET"), rest + Vector2(100, 0));
  EXPECT_EQ(positionIn(json("pan2.json"), pages, "CB_GM_SET"), rest + Vector2(0, 60));
  const auto page = decodePngFile(dir / "pages" / "_1.png");
  ASSERT_TRUE(page);
  int purpleOnPage = 0;
  for (const Color& c : page->GetPixels()) purpleOnPage += purple(c);
  EXPECT_EQ(purpleOnPage, 0);

  // The fill around the dog, undone and redone, is back; its thumbnail in the strip shows it.
  const Vector2 fillAt(static_cast<float>(kAroundDog[0]), static_cast<float>(kAroundDog[1]));
  const auto undone = png("undone.png"), redone = png("redone.png");
  EXPECT_EQ(around(*undone, fillAt, 10, green), 0);
  EXPECT_EQ(around(*redone, fillAt, 10, green), 21 * 21);
  const Vector2 thumb = positionIn(json("end.json"), "ThumbnailStrip", "_1");
  EXPECT_EQ(around(*undone, thumb, 60, green), 0);
  EXPECT_GT(around(*redone, thumb, 60, green), 121 * 121 / 3);
}

// The share sheet's card, from the first row of its light grey to the last: its text (the file
// name and the message, whose links are long words) stays clear of the screen's edges.
class ShareSheetRun : public ::testing::TestWithParam<const char*> {};

TEST_P(ShareSheetRun, TheSheetsTextIsWholeOnScreen) {
  const std::string resolution = GetParam();
  TempDir dir;
  writeFile(dir / "script.json",
            "[\n" + click(0.3, "StartButton") + click(0.6, "ExportButton") +
                event(1.8, "\"type\": \"screenshot\", \"file\": \"" + (dir / "sheet.png").string() + "\"") +
                R"({"t": 1.9, "type": "quit"}])");
  const RunResult r = runApp("--headless --scene coloring --seconds 5 --now 2026-05-03T10:00:00 --resolution " +
                             resolution + " --data-dir " + dir.str() + " --script " + (dir / "script.json").string());
  ASSERT_EQ(r.status, 0) << r.output;
  const auto shot = decodePngFile(dir / "sheet.png");
  ASSERT_NE(shot, nullptr) << r.output;
  const int w = shot->width();
  const auto cardGrey = [](const Color& c) { return c.r > 0.95f && c.r < 0.99f && c.g > 0.95f && c.b > 0.95f; };
  const auto ink = [](const Color& c) { return c.r < 0.5f && c.g < 0.5f && c.b < 0.5f; };
  const int edge = std::max(2, w / 100);
  int cardRows = 0, inkInside = 0, inkAtEdges = 0;
  for (int y = 0; y < shot->height(); ++y) {
    if (!cardGrey(shot->GetPixel(edge, y)) && !cardGrey(shot->GetPixel(w - 1 - edge, y)) &&
        !cardGrey(shot->GetPixel(w / 2, y)))
      continue;
    ++cardRows;
    for (int x = 0; x < w; ++x) {
      if (!ink(shot->GetPixel(x, y))) continue;
      (x < edge || x >= w - edge ? inkAtEdges : inkInside) += 1;
    }
  }
  ASSERT_GT(cardRows, shot->height() / 8) << "no sheet to see";
  EXPECT_GT(inkInside, w) << "no text on the sheet";
  EXPECT_EQ(inkAtEdges, 0) << "text runs off the screen";
}

INSTANTIATE_TEST_SUITE_P(Screens, ShareSheetRun, ::testing::Values("333x777", "540x960", "720x1280", "2048x2732"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
}  // namespace tw::test
