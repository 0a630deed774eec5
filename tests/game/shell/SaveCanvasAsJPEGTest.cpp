// Capture, crop, save and share of the finished artwork.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <vector>

#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/files/FileWriteFaults.hpp"
#include "engine/render/ImageCodec.hpp"
#include "game/GameStatics.hpp"
#include "game/shell/SaveCanvasAsJPEG.hpp"
#include "platform/android/AndroidBridge.hpp"
#include "platform/gallery/GallerySaver.hpp"
#include "platform/share/NativeShare.hpp"
#include "tests/engine/ui/UiScene.hpp"
#include "tests/game/FloatingTextSpy.hpp"
#include "tests/support/ChildProcess.hpp"
#include "tests/support/TempDir.hpp"

namespace tw {
namespace {

using test::readFile;
using test::writeFile;

// Reads the whole file into the byte vector that the image decoders take.
std::vector<std::uint8_t> bytesOf(const std::filesystem::path& p) {
  const std::string s = readFile(p);
  return {s.begin(), s.end()};
}

// One row of the crop table. The pixel at (srcX, srcY) must itself be marked, because the test
// recognises it by the coordinates stored in its colour.
struct CropCase {
  const char* what;
  int w, h;
  std::vector<std::pair<int, int>> content;  // pixels given alpha
  std::uint8_t alpha;
  bool fillAll;
  int cw, ch, srcX, srcY;  // expected size (0: nothing) and where its pixel (0, 0) comes from
};

class AutoCropTest : public ::testing::TestWithParam<CropCase> {};

TEST_P(AutoCropTest, KeepsTheSmallestRectangleOfPixelsWithAnyAlpha) {
  const CropCase& c = GetParam();
  Texture2D tex(c.w, c.h);
  // Coordinates are stored in one byte each, so textures in the table must stay within 256 pixels
  // a side to keep them distinct.
  auto mark = [&](int x, int y) {
    // The colour tells pixels apart: red = x, green = y.
    tex.data()[(static_cast<std::size_t>(y) * c.w + x) * 4 + 0] = static_cast<std::uint8_t>(x);
    tex.data()[(static_cast<std::size_t>(y) * c.w + x) * 4 + 1] = static_cast<std::uint8_t>(y);
    tex.data()[(static_cast<std::size_t>(y) * c.w + x) * 4 + 3] = c.alpha;
  };
  // With alpha 0 this still writes colours, so the "nothing visible" row proves that the crop
  // looks at alpha and not at red or green.
  if (c.fillAll)
    for (int y = 0; y < c.h; ++y)
      for (int x = 0; x < c.w; ++x) mark(x, y);
  for (auto [x, y] : c.content) mark(x, y);
  const auto out = SaveCanvasAsJPEG::AutoCropTexture(tex);
  // An empty result is a null pointer, not a texture of size zero, so callers have to test for it
  // before reading the size.
  if (c.cw == 0) {
    EXPECT_EQ(out, nullptr);
    return;
  }
  ASSERT_NE(out, nullptr);
  EXPECT_EQ(out->width(), c.cw);
  EXPECT_EQ(out->height(), c.ch);
  // The first two bytes are the red and green of output pixel (0, 0), that is, the source column
  // and row it was copied from.
  EXPECT_EQ(out->data()[0], c.srcX);
  EXPECT_EQ(out->data()[1], c.srcY);
  EXPECT_TRUE(out->mipmaps());
}

// Both ends are included: block(10, 19, 5, 14) gives 10 x 10 = 100 pixels.
std::vector<std::pair<int, int>> block(int x0, int x1, int y0, int y1) {
  std::vector<std::pair<int, int>> out;
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) out.emplace_back(x, y);
  return out;
}

// Sizes count both edge pixels. In the L shape x runs from 30 to 80 and y from 20 to 70, so each
// side is 80 - 30 + 1 = 51 and the output starts at (30, 20).
INSTANTIATE_TEST_SUITE_P(
    Cases, AutoCropTest,
    ::testing::Values(
        CropCase{"columns 10-19, rows 5-14", 100, 100, block(10, 19, 5, 14), 255, false, 10, 10, 10, 5},
        CropCase{
            "an L shape: bounds of both arms", 100, 100, {{30, 70}, {30, 20}, {80, 20}}, 255, false, 51, 51, 30, 20},
        CropCase{"one pixel at the origin", 50, 40, {{0, 0}}, 255, false, 1, 1, 0, 0},
        CropCase{"the faintest alpha counts", 50, 40, {{49, 39}}, 1, false, 1, 1, 49, 39},
        CropCase{"an opaque background keeps everything", 64, 32, {}, 255, true, 64, 32, 0, 0},
        CropCase{"nothing visible: nothing", 64, 32, {}, 0, true, 0, 0, 0, 0}),
    [](const auto& info) {
      // GoogleTest accepts only letters, digits and underscores in these names, so "one pixel at
      // the origin" becomes one_pixel_at_the_origin. Two descriptions that differ only in
      // punctuation would collide.
      std::string s = info.param.what;
      std::replace_if(
          s.begin(), s.end(), [](char ch) { return !std::isalnum(static_cast<unsigned char>(ch)); }, '_');
      return s;
    });

// A share package that keeps the requests.
class ShareSpy final : public NativeShare {
 public:
  void Share(const ShareRequest& r) override { requests.push_back(r); }
  std::vector<ShareRequest> requests;
};

// A 400 x 400 screen with a drawing canvas holding a 100 x 80 opaque page; the exporter beside
// it saves into a temporary data directory.
struct ExportScene {
  // Builds the scene in dependency order: statics are reset first, then the data path, clock and
  // platform services are in place before the exporter is created, and one frame runs before a
  // test can export.
  ExportScene() : ui(400, 400) {
    resetGameStatics();
    World& w = ui.world;
    w.application().persistentDataPath = dir.path();
    // A fixed start time makes the file names predictable, since they are built from the date and
    // time.
    w.setClock(Clock(LocalDateTime{2026, 5, 3, 15, 30, 0}));
    installGallery(w, std::make_unique<FolderGallery>(dir / "Pictures"));
    auto spy = std::make_unique<ShareSpy>();
    // The raw pointer is taken before the move, because installShare takes the unique_ptr. It is
    // valid as long as the world keeps that service.
    share = spy.get();
    installShare(w, std::move(spy));
    installAndroidBridge(w, std::make_unique<AndroidBridge>(dir.path()));
    GameObject* drawing = w.CreateGameObject("DrawingCanvas", std::make_unique<RectTransform>());
    canvas = drawing->AddComponent<Canvas>();
    GameObject* pageGo = w.CreateGameObject("Page", std::make_unique<RectTransform>());
    pageGo->transform()->SetParent(drawing->transform(), false);
    static_cast<RectTransform*>(pageGo->transform())->setSizeDelta({100, 80});
    page = pageGo->AddComponent<Image>();
    page->color = Color(1, 0, 0, 1);
    // The rest of the screen is another canvas, which the capture leaves out.
    ui.image("Toolbar", {0, -150}, {400, 100}, Color(0, 0, 1, 1));
    floating = w.CreateGameObject("FloatingText")->AddComponent<test::FloatingTextSpy>();
    saver = w.CreateGameObject("Controller")->AddComponent<SaveCanvasAsJPEG>();
    saver->canvas = canvas;
    ui.step();
  }
  ~ExportScene() { resetGameStatics(); }
  // Runs one export through to its share. The save is finished first, then 1.2 s pass, which
  // covers the delay of about one second before the share goes out.
  void exportAndShare() {
    saver->SaveCanvasAsJPEG_CALL();
    saver->finishWrittenSaves(true);
    wait(1.2f);
  }
  void wait(float seconds) {
    // Converts at 60 frames a second and rounds, so 1.2 s is 72 steps and 0.9 s is 54.
    for (long i = 0; i < std::lround(seconds * 60.0f); ++i) ui.step();
  }
  // Looks at the top level of the data directory only, so album copies under Pictures are not
  // counted. Directory order is unspecified, hence the sort: tests compare entries by position.
  [[nodiscard]] std::vector<std::filesystem::path> files(const std::string& ext) const {
    std::vector<std::filesystem::path> out;
    for (const auto& e : std::filesystem::directory_iterator(dir.path()))
      if (e.path().extension() == ext) out.push_back(e.path());
    std::sort(out.begin(), out.end());
    return out;
  }

  // Declared before ui so that it is constructed first and destroyed last: the world still has its
  // data directory while it is torn down.
  test::TempDir dir;
  test::UiScene ui;
  Canvas* canvas = nullptr;
  Image* page = nullptr;
  test::FloatingTextSpy* floating = nullptr;
  SaveCanvasAsJPEG* saver = nullptr;
  ShareSpy* share = nullptr;
};

// Halves go to the even neighbour: 300.5 becomes 300 but 301.5 becomes 302. Rounding halves up
// would give 301 for the first.
TEST(SaveCanvasAsJPEG, TheCaptureSizeRoundsHalvesToEven) {
  EXPECT_EQ(SaveCanvasAsJPEG::captureSide(300.5f), 300);
  EXPECT_EQ(SaveCanvasAsJPEG::captureSide(301.5f), 302);
  EXPECT_EQ(SaveCanvasAsJPEG::captureSide(300.49f), 300);
  EXPECT_EQ(SaveCanvasAsJPEG::captureSide(300.51f), 301);

  ExportScene s;
  // A canvas inside the screen's canvas captures at its own rectangle's size.
  GameObject* inner = s.ui.world.CreateGameObject("Inner", std::make_unique<RectTransform>());
  inner->transform()->SetParent(s.ui.canvas->transform(), false);
  // The two sides differ so that both directions of rounding are seen in one capture: 300.5 x
  // 301.5 gives 300 x 302.
  static_cast<RectTransform*>(inner->transform())->setSizeDelta({300.5f, 301.5f});
  s.saver->canvas = inner->AddComponent<Canvas>();
  s.ui.step();
  const Texture2D* shot = s.saver->CaptureCanvas();
  ASSERT_NE(shot, nullptr);
  EXPECT_EQ(shot->width(), 300);
  EXPECT_EQ(shot->height(), 302);
}

TEST(SaveCanvasAsJPEG, AnExportSavesTheCroppedPageAsJpegCopiesItToTheAlbumAndSharesAPngASecondLater) {
  LogCapture log;
  ExportScene s;
  s.saver->SaveCanvasAsJPEG_CALL();
  // The files and the on-screen message are read straight after this call with no frame in
  // between, so the pending save has to be complete when it returns.
  s.saver->finishWrittenSaves(true);
  const auto jpegs = s.files(".jpg");
  ASSERT_EQ(jpegs.size(), 1u);
  const std::string name = jpegs[0].filename().string();
  EXPECT_EQ(name.rfind("ColorBookPhoto_", 0), 0u);
  // The name comes from a date and time, whose usual separators are slashes, colons and spaces. A
  // slash would turn the name into a path with folders that do not exist.
  EXPECT_EQ(name.find_first_of(":/ "), std::string::npos);
  const auto jpeg = DecodeJPG(bytesOf(jpegs[0]));
  ASSERT_NE(jpeg, nullptr) << "the JPEG stays a JPEG";
  EXPECT_EQ(jpeg->width(), 100);  // the page alone: the toolbar of the other canvas is left out
  EXPECT_EQ(jpeg->height(), 80);
  // JPEG is lossy, so the red of the page is checked against a threshold and not for equality.
  EXPECT_GT(jpeg->GetPixel(50, 40).r, 0.9f);
  // The album copy must match byte for byte, which a second encoding of the picture would not
  // guarantee.
  EXPECT_EQ(readFile(s.dir / "Pictures" / "MyGallery" / name), readFile(jpegs[0]));
  EXPECT_EQ(log.count("Screenshot saved to gallery: " + jpegs[0].string()), 1);
  ASSERT_EQ(s.floating->requests.size(), 1u);
  EXPECT_EQ(s.floating->requests[0].listPosition, 1);
  EXPECT_EQ(s.floating->requests[0].message, "Saved to Gallery");

  // Brackets the delay: nothing is shared after 0.9 s, and the request is there after 1.1 s.
  s.wait(0.9f);
  EXPECT_TRUE(s.share->requests.empty());
  s.wait(0.2f);
  ASSERT_EQ(s.share->requests.size(), 1u);
  const ShareRequest& r = s.share->requests[0];
  EXPECT_EQ(r.title, "Share My ArtWork");
  EXPECT_EQ(r.type, "image");
  EXPECT_EQ(r.message, SaveCanvasAsJPEG::gallerySaveShareMessage());
  // The shared picture has the same stem as the saved one and differs in extension, so writing the
  // PNG cannot overwrite the JPEG.
  EXPECT_EQ(std::filesystem::path(r.path).replace_extension(".jpg"), jpegs[0]);
  const auto png = DecodePNG(bytesOf(r.path));
  ASSERT_NE(png, nullptr);
  EXPECT_EQ(png->width(), 100);
  EXPECT_NE(DecodeJPG(bytesOf(jpegs[0])), nullptr) << "still a JPEG after the share";
}

// Pending shares do not carry their own path. They read destination_path1 when they fire, and by
// then the second export has replaced it, so the first file is saved but never sent.
TEST(SaveCanvasAsJPEG, TwoExportsWithinASecondBothShareTheSecondFile) {
  ExportScene s;
  // Starts the first export at about 0.7 s so that half a second later the clock has moved from
  // 15:30:00 to 15:30:01. Within the same second both exports would use one name.
  s.wait(0.7f);
  s.saver->SaveCanvasAsJPEG_CALL();
  s.wait(0.5f);  // the clock is now in the next second: another file name
  s.saver->SaveCanvasAsJPEG_CALL();
  s.saver->finishWrittenSaves(true);
  ASSERT_EQ(s.files(".jpg").size(), 2u);
  // The first share is due about 1.7 s and the second about 2.2 s after the start. This wait ends
  // near 2.4 s, past both.
  s.wait(1.2f);
  ASSERT_EQ(s.share->requests.size(), 2u);
  const std::string second = s.saver->destination_path1;
  EXPECT_EQ(std::filesystem::path(second).replace_extension(".jpg"), s.files(".jpg")[1]);
  EXPECT_EQ(s.share->requests[0].path, second);
  EXPECT_EQ(s.share->requests[1].path, second);
  EXPECT_NE(DecodePNG(bytesOf(second)), nullptr);
}

TEST(SaveCanvasAsJPEG, ACaptureWithNothingVisibleSavesNothingAndSaysWhy) {
  LogCapture log;
  ExportScene s;
  // The page is the one visible thing on the drawing canvas, so hiding it leaves a capture whose
  // pixels are all transparent. The toolbar stays visible but belongs to the other canvas.
  s.page->gameObject()->SetActive(false);
  s.ui.step();
  s.saver->SaveCanvasAsJPEG_CALL();
  s.wait(1.5f);
  EXPECT_TRUE(s.files(".jpg").empty());
  EXPECT_TRUE(s.files(".png").empty());
  EXPECT_TRUE(s.floating->requests.empty());
  EXPECT_TRUE(s.share->requests.empty());
  EXPECT_EQ(log.count("Nothing saved: the capture has no pixel that is not fully transparent."), 1);

  s.saver->canvas = nullptr;
  s.saver->SaveCanvasAsJPEG_CALL();
  EXPECT_EQ(log.count("Canvas reference is null. Please assign the Canvas game object in the inspector."), 1);
  // Both share methods reject a null texture with the same message, hence a count of two, and they
  // return before writing a file.
  s.saver->ShareImage(nullptr, "x.jpg");
  s.saver->ShareImageAndText(nullptr);
  EXPECT_EQ(log.count("Image to share is null."), 2);
  EXPECT_TRUE(s.files(".png").empty());
}

TEST(SaveCanvasAsJPEG, TheDirectShareWritesItsOwnPngAndStartsAChooserOfASendIntent) {
  ExportScene s;
  Texture2D art(8, 6);
  // Alpha is the fourth byte of each pixel, so the loop visits bytes 3, 7, 11 and so on and makes
  // the picture opaque.
  for (std::size_t i = 3; i < art.data().size(); i += 4) art.data()[i] = 255;
  s.saver->ShareImageAndText(&art);
  EXPECT_TRUE(s.files(".jpg").empty());
  const auto png = DecodePNG(bytesOf(s.dir / "shareImage.png"));
  ASSERT_NE(png, nullptr);
  EXPECT_EQ(png->width(), 8);

  const auto& calls = androidBridgeOf(s.ui.world).calls();
  // The steps in order: action, stream, type, text, then the chooser started from the activity.
  const std::vector<std::string> wanted = {"android.content.Intent.ACTION_SEND",
                                           ".setAction(",
                                           "android.net.Uri.fromFile(",
                                           "android.content.Intent.EXTRA_STREAM",
                                           ".putExtra(\"android.intent.extra.STREAM\"",
                                           ".setType(\"image/png\")",
                                           ".putExtra(\"android.intent.extra.TEXT\"",
                                           "currentActivity",
                                           "createChooser(",
                                           ".startActivity("};
  // Searches for the wanted texts in order, with other calls allowed between them. The position is
  // not moved on after a match, so one recorded call may satisfy two neighbouring entries, but a
  // later entry can never match an earlier call.
  std::size_t at = 0;
  for (const std::string& w : wanted) {
    while (at < calls.size() && calls[at].find(w) == std::string::npos) ++at;
    ASSERT_LT(at, calls.size()) << "missing, or out of order: " << w;
  }
  // No handler here (the app routes the chooser to the share sheet): the record is in shares.jsonl.
  const std::string lines = readFile(s.dir / "shares.jsonl");
  EXPECT_NE(lines.find("\"title\":\"Share via\""), std::string::npos) << lines;
  EXPECT_NE(lines.find("shareImage.png"), std::string::npos);
}

// The three files of an export at 15:30:00: the JPEG, its album copy and the PNG the share sends.
struct ExportFiles {
  std::filesystem::path jpeg, album, png;
  explicit ExportFiles(const ExportScene& s) {
    // 15:30:00 on 3 May 2026 becomes month-day-year and a 12-hour time, without leading zeros on
    // month, day and hour.
    const std::string name = "ColorBookPhoto_5-3-2026_3-30-00_PM";
    jpeg = s.dir / (name + ".jpg");
    album = s.dir / "Pictures" / "MyGallery" / (name + ".jpg");
    png = s.dir / (name + ".png");
  }
};

// Tells the new red export from the earlier blue one. Low blue is required as well as high red,
// and a file that does not decode counts as not red, so a damaged picture fails too.
bool isRed(const std::filesystem::path& file, bool jpeg) {
  const auto bytes = bytesOf(file);
  const auto t = jpeg ? DecodeJPG(bytes) : DecodePNG(bytes);
  return t && t->GetPixel(50, 40).r > 0.9f && t->GetPixel(50, 40).b < 0.1f;
}

// The order matters: the values index the message tables in expectFailedAt and the counters of the
// test that uses it.
enum class Phase { Jpeg, Album, Png };

Phase phaseOf(const FileWriteFaults::Taken& step, const ExportFiles& f) {
  // The folder is tested first, because the album copy is a .jpg as well and would otherwise be
  // taken for the main JPEG.
  if (step.file.parent_path() == f.album.parent_path()) return Phase::Album;
  // Looks for ".png" anywhere in the name, so a file name with something after the extension is
  // still assigned to the PNG phase.
  return step.file.filename().string().find(".png") != std::string::npos ? Phase::Png : Phase::Jpeg;
}

// What a player and the log see when the step of `phase` fails; `before` holds the files of the
// earlier export, which every step not yet taken must leave as they were.
void expectFailedAt(Phase phase, const ExportScene& s, const ExportFiles& f, const std::vector<std::string>& before,
                    const LogCapture& log) {
  // A failed JPEG stops the whole export, so nothing is new. A failed album copy still leaves a
  // new JPEG and lets the share write its PNG. A failed PNG comes last, after both other files
  // were replaced.
  const bool jpegNew = phase != Phase::Jpeg, albumNew = phase == Phase::Png, pngNew = phase == Phase::Album;
  EXPECT_TRUE(jpegNew ? isRed(f.jpeg, true) : readFile(f.jpeg) == before[0]);
  EXPECT_TRUE(albumNew ? isRed(f.album, true) : readFile(f.album) == before[1]);
  EXPECT_TRUE(pngNew ? isRed(f.png, false) : readFile(f.png) == before[2]);
  const auto errors = log.texts(LogLevel::Error);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find(": No space left on device"), std::string::npos) << errors[0];
  const char* says[] = {"Artwork not saved: ", "Artwork saved to ", "Share skipped: "};
  // rfind with position 0 tests only the start of the text, so this is a prefix check. The tables
  // follow the order of Phase.
  EXPECT_EQ(errors[0].rfind(says[static_cast<int>(phase)], 0), 0u) << errors[0];
  const char* shown[] = {"Could not save", "Not in Gallery", "Saved to Gallery"};
  ASSERT_EQ(s.floating->requests.size(), 1u);
  EXPECT_EQ(s.floating->requests[0].message, shown[static_cast<int>(phase)]);
  EXPECT_EQ(log.count("Screenshot saved to gallery: "), phase == Phase::Png ? 1 : 0);
  // Only a failed album copy still shares. Without the JPEG there is nothing to send, and without
  // the PNG the share is skipped.
  EXPECT_EQ(s.share->requests.size(), phase == Phase::Album ? 1u : 0u);
}

// Repeats the same export with the first, second, third... file step failing, until a run takes
// fewer steps than n. With five steps for each of three files, runs 1 to 15 fail and run 16
// completes and ends the loop.
TEST(SaveCanvasAsJPEG, AFailureAtAnyStepOfAnExportKeepsTheEarlierFilesIsOneErrorAndIsNeverConfirmed) {
  ExportScene s;
  const LocalDateTime at{2026, 5, 3, 15, 30, 0};
  s.page->color = Color(0, 0, 1, 1);  // the earlier export, in blue
  s.ui.step();
  s.exportAndShare();
  const ExportFiles f(s);
  // The blue files are the reference: after a failure, a file is either these exact bytes or a
  // complete red picture.
  const std::vector<std::string> before = {readFile(f.jpeg), readFile(f.album), readFile(f.png)};
  s.page->color = Color(1, 0, 0, 1);
  s.ui.step();
  int phasesFailed[3] = {};
  for (int n = 1;; ++n) {
    SCOPED_TRACE(n);
    writeFile(f.jpeg, before[0]);
    writeFile(f.album, before[1]);
    writeFile(f.png, before[2]);
    s.share->requests.clear();
    s.floating->requests.clear();
    // Every export at 15:30:00: the same three names each time.
    s.ui.world.setClock(Clock(at.addSeconds(0.5 - s.ui.world.time().realtimeSinceStartup)));
    LogCapture log;
    // Created after the restoring writes so that n counts from the first step of the export, and
    // destroyed at the end of the pass so that the next restore is not affected.
    const FileWriteFaults faults(n, ENOSPC);
    s.exportAndShare();
    // The exact listing also shows that a failed step leaves no temporary file behind.
    EXPECT_EQ(test::fileNamesIn(s.dir.path()),
              (std::vector<std::string>{"ColorBookPhoto_5-3-2026_3-30-00_PM.jpg",
                                        "ColorBookPhoto_5-3-2026_3-30-00_PM.png", "Pictures"}));
    EXPECT_EQ(test::fileNamesIn(f.album.parent_path()),
              std::vector<std::string>{"ColorBookPhoto_5-3-2026_3-30-00_PM.jpg"});
    if (!faults.fired()) {
      EXPECT_TRUE(isRed(f.jpeg, true) && isRed(f.album, true) && isRed(f.png, false));
      EXPECT_TRUE(log.texts(LogLevel::Error).empty());
      EXPECT_EQ(s.share->requests.size(), 1u);
      break;
    }
    // n counts from 1, while the list of steps taken starts at 0.
    const Phase phase = phaseOf(faults.steps()[n - 1], f);
    ++phasesFailed[static_cast<int>(phase)];
    expectFailedAt(phase, s, f, before, log);
  }
  // Create, write, flush, close and rename of each of the three files.
  for (int k : phasesFailed) EXPECT_EQ(k, 5);
}

// The app killed while it exports: every JPEG and PNG in the data directory and the album is a
// whole picture (a truncated one does not decode), and a temporary the kill left is hidden and no
// picture by its name.
TEST(SaveCanvasAsJPEG, AnExportKilledAtARandomMomentLeavesWholePicturesOrNone) {
  ExportScene s;
  // Never returns, so the kill is what ends it and can land at any point of the save, the album
  // copy or the share.
  const auto exportForEver = [&] {
    for (;;) s.exportAndShare();
  };
  EXPECT_TRUE(test::killAtRandomMoments(20, std::chrono::milliseconds(300), exportForEver, [&](int round) {
    SCOPED_TRACE(round);
    for (const auto& folder : {s.dir.path(), s.dir / "Pictures" / "MyGallery"})
      for (const std::string& name : test::fileNamesIn(folder)) {
        SCOPED_TRACE(name);
        // Pictures is the album's parent folder, not an image. Temporaries may be incomplete after
        // a kill, so they are left out of the decoding check.
        if (name == "Pictures" || test::isWriteTemporary(name)) continue;
        ASSERT_TRUE(name.ends_with(".jpg") || name.ends_with(".png"));
        const auto bytes = bytesOf(folder / name);
        const auto picture = name.ends_with(".jpg") ? DecodeJPG(bytes) : DecodePNG(bytes);
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(picture->width(), 100);
      }
  }));
  // If each kill came before the first file, the loop above would have nothing to check and would
  // pass for no reason.
  EXPECT_FALSE(s.files(".jpg").empty()) << "the kills came after some exports";
}

TEST(SaveCanvasAsJPEG, ADirectShareWhosePngCannotBeWrittenStartsNoChooser) {
  ExportScene s;
  // A directory occupies the target name, so the write gets as far as its final rename and fails
  // there.
  std::filesystem::create_directories(s.dir / "shareImage.png");
  Texture2D art(8, 6);
  LogCapture log;
  s.saver->ShareImageAndText(&art);
  EXPECT_EQ(
      log.texts(LogLevel::Error),
      std::vector<std::string>{"Could not write " + (s.dir / "shareImage.png").string() + ": rename: Is a directory"});
  // The picture is written before the intent is built, so a failed write must end the share before
  // the first Android call.
  EXPECT_TRUE(androidBridgeOf(s.ui.world).calls().empty());
  EXPECT_FALSE(std::filesystem::exists(s.dir / "shares.jsonl"));
}

}  // namespace
}  // namespace tw
