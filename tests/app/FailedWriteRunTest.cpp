// Writes that fail, seen from outside the real executable: a folder where a file of the export
// or a page goes, and a full disk under the data directory. Each failure is one error line with
// its reason, is never confirmed or shared, and leaves no half-written file; a store on a full
// disk is read.
#include <gtest/gtest.h>

#include <string>

#include "tests/app/ColoringScript.hpp"
#include "tests/support/FullDisk.hpp"
#include "tests/support/RunApp.hpp"

namespace tw::test {
namespace {

namespace fs = std::filesystem;

constexpr const char* kPhoto = "ColorBookPhoto_5-3-2026_10-00-01_AM";

// Picture "7" filled in red (a page save at 1.3 s), exported at 1.6 s; the dump 0.3 s later
// shows the floating text, and the share is due a second after the JPEG.
std::string exportScript(const fs::path& dump) {
  return "[\n" + click(0.3, "StartButton") + click(0.6, "7") + tap(0.8, kBody) + click(1.1, "BucketButton") +
         click(1.15, "Color_1") + tap(1.3, kBody) + click(1.6, "ExportButton") +
         event(1.9, "\"type\": \"dump\", \"file\": \"" + dump.string() + "\"") + R"({"t": 3.0, "type": "quit"}])";
}

std::string exportRun(const fs::path& data, const fs::path& script) {
  return "--headless --scene coloring --seconds 10 --now 2026-05-03T10:00:00 --data-dir " + data.string() +
         " --script " + script.string();
}

std::vector<std::string> errorLines(const std::string& output) {
  std::vector<std::string> out;
  std::istringstream in(output);
  for (std::string line; std::getline(in, line);)
    if (line.rfind("[error] ", 0) == 0) out.push_back(line.substr(8));
  return out;
}

// Names under `dir` that are temporaries or the old helper's ".part" files.
std::vector<std::string> halfWritten(const fs::path& dir) {
  std::vector<std::string> out;
  std::error_code ec;
  for (const auto& e : fs::recursive_directory_iterator(dir, ec)) {
    const std::string name = e.path().filename().string();
    if (name.ends_with(".tmp") || name.ends_with(".part")) out.push_back(e.path().string());
  }
  return out;
}

struct BlockedWrite {
  const char* what;
  std::string blocked;  // under the test's folder: a folder made where the run writes a file
  std::string error;    // the one error line, after "{dir}/"
  const char* shown;    // the floating text after the export
  bool shared;
};

TEST(FailedWriteRun, AFolderWhereTheRunWritesAFileIsOneErrorLineAndNothingFalseIsShownOrShared) {
  const std::string photo = kPhoto;
  const BlockedWrite cases[] = {
      {"the JPEG", "data/" + photo + ".jpg", "Artwork not saved: {dir}/data/" + photo + ".jpg: rename: Is a directory",
       "Could not save", false},
      {"the album copy", "pictures/MyGallery/" + photo + ".jpg",
       "Artwork saved to {dir}/data/" + photo +
           ".jpg, but its copy into the album MyGallery failed: rename: Is a directory",
       "Not in Gallery", true},
      {"the PNG to share", "data/" + photo + ".png",
       "Share skipped: {dir}/data/" + photo + ".png was not written: rename: Is a directory", "Saved to Gallery",
       false},
      {"the page", "data/pages/7.png",
       "Coloring page \"7\" is not saved to {dir}/data/pages/7.png: rename: Is a directory", "Saved to Gallery", true},
  };
  for (const BlockedWrite& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    fs::create_directories(dir / c.blocked);
    writeFile(dir / "script.json", exportScript(dir / "dump.json"));
    const RunResult r =
        runApp(exportRun(dir / "data", dir / "script.json") + " --pictures-dir " + (dir / "pictures").string());
    EXPECT_EQ(r.status, 0) << r.output;
    std::string error = c.error;
    error.replace(error.find("{dir}"), 5, dir.str());
    EXPECT_EQ(errorLines(r.output), std::vector<std::string>{error});
    EXPECT_EQ(r.output.find("Success"), std::string::npos);
    const bool saved = std::string(c.shown) == "Saved to Gallery";
    EXPECT_EQ(r.output.find("Screenshot saved to gallery") != std::string::npos, saved);
    const std::string dump = readFile(dir / "dump.json");
    for (const char* text : {"Saved to Gallery", "Could not save", "Not in Gallery"})
      EXPECT_EQ(dump.find(std::string("\"") + text + "\"") != std::string::npos, std::string(text) == c.shown) << text;
    EXPECT_EQ(readFile(dir / "data" / "shares.jsonl").find("\"kind\":\"share\"") != std::string::npos, c.shared);
    EXPECT_TRUE(fs::is_directory(dir / c.blocked));
    EXPECT_EQ(halfWritten(dir.path()), std::vector<std::string>{});
  }
}

TEST(FailedWriteRun, OnAFullDiskThePageAndTheExportAreErrorsAndNothingIsLeftHalfWritten) {
  const FullDisk disk;
  if (!disk.available) GTEST_SKIP() << "this system does not let the test mount a small file system of its own";
  TempDir dir;
  writeFile(dir / "script.json", exportScript(dir / "dump.json"));
  const std::string tw = TW_EXE;
  // A player who has played: the store is there before the disk fills.
  const RunResult r = disk.run(tw + " prefs --data-dir \"$DISK\" set LEVEL_INDEX int 4 || exit 98\nfill\n" + tw + " " +
                               exportRun("\"$DISK\"", dir / "script.json") +
                               "\necho \"status=$?\"\nfind \"$DISK\" -name '*.tmp' -o -name '*.part'\n");
  EXPECT_NE(r.output.find("\nstatus=0\n"), std::string::npos) << r.output;
  const auto errors = errorLines(r.output);
  ASSERT_EQ(errors.size(), 2u) << r.output;
  EXPECT_NE(errors[0].find("Coloring page \"7\" is not saved to "), std::string::npos) << errors[0];
  EXPECT_NE(errors[1].find("Artwork not saved: "), std::string::npos) << errors[1];
  for (const std::string& e : errors) EXPECT_NE(e.find(": No space left on device"), std::string::npos) << e;
  EXPECT_EQ(r.output.find("Screenshot saved to gallery"), std::string::npos);
  EXPECT_EQ(r.output.find("Share sheet"), std::string::npos);
  EXPECT_NE(readFile(dir / "dump.json").find("\"Could not save\""), std::string::npos);
  EXPECT_TRUE(r.output.ends_with("status=0\n")) << "no temporary left: " << r.output.substr(r.output.rfind("status="));
}

// A full disk at start-up: the player at level 4 plays level 4, on a store that can be read.
TEST(FailedWriteRun, AStoreOnADiskFullAtStartUpIsReadOnlyWithOneWarning) {
  const FullDisk disk;
  if (!disk.available) GTEST_SKIP() << "this system does not let the test mount a small file system of its own";
  TempDir dir;
  const std::string tw = TW_EXE;
  const RunResult r = disk.run(tw + " prefs --data-dir \"$DISK\" set LEVEL_INDEX int 4 || exit 98\nfill\n" + tw +
                               " --headless --seconds 0.2 --scene levels --data-dir \"$DISK\" --dump-state " +
                               (dir / "dump.json").string() + "\necho \"status=$?\"\n" + tw +
                               " prefs --data-dir \"$DISK\" get LEVEL_INDEX\n");
  EXPECT_NE(r.output.find("\nstatus=0\n4\n"), std::string::npos) << r.output;
  EXPECT_EQ(errorLines(r.output), std::vector<std::string>{});
  EXPECT_EQ(r.output.find("defaults"), std::string::npos) << r.output;
  int warnings = 0;
  for (std::size_t p = 0; (p = r.output.find("[warning] Prefs store", p)) != std::string::npos; ++p) ++warnings;
  EXPECT_EQ(warnings, 1) << r.output;
  EXPECT_NE(r.output.find("is read-only: progress will not be saved (disk I/O error: No space left on device)"),
            std::string::npos)
      << r.output;
  EXPECT_NE(readFile(dir / "dump.json").find(R"("LEVEL_INDEX": {
      "type": "int",
      "value": 4)"),
            std::string::npos);
}

}  // namespace
}  // namespace tw::test
