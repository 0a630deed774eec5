// What files from outside may cost the real executable: an ad settings file of megabytes, a page
// file declaring a huge picture, a scene of thousands of bodies and script positions near the
// float limit each get one line, the status they name, and cost nothing.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/render/ImageCodec.hpp"
#include "tests/support/DumpJson.hpp"
#include "tests/support/RunApp.hpp"

namespace tw::test {
namespace {

int lineCount(const std::string& s) { return static_cast<int>(std::count(s.begin(), s.end(), '\n')); }

// Lines of the output holding `text`.
int linesWith(const std::string& output, const std::string& text) {
  int n = 0;
  for (std::size_t p = output.find(text); p != std::string::npos; p = output.find(text, p + 1)) ++n;
  return n;
}

// A page file of a few hundred bytes whose header declares 8192 x 8192 pixels.
void writeHugePage(const std::filesystem::path& file) {
  auto png = EncodeToPNG(Texture2D(8, 8));
  for (const std::size_t at : {16, 20}) {
    png[at + 2] = 0x20;
    png[at + 3] = 0;
  }
  std::filesystem::create_directories(file.parent_path());
  writeFile(file, std::string(png.begin(), png.end()));
}

// 2,000 marbles dropped on one spot, and a camera.
std::string marbles(int n) {
  std::string objects = R"({"name": "Main Camera", "components": [{"type": "Camera"}]})";
  for (int i = 0; i < n; ++i) objects += R"(, {"name": "M)" + std::to_string(i) + R"(", "use": "templates/marble_1"})";
  return R"({"objects": [)" + objects + "]}";
}

struct LimitCase {
  const char* name;
  std::function<void(const TempDir&)> files;  // what the case puts in the data directory
  std::string args;                           // after --data-dir DIR
  int status;
  std::string line;  // the one line it gets (in the log, or as the only output)
};

TEST(OutsideInputLimits, EachCaseGetsItsOneLineAndStatus) {
  const std::string start = R"([{"t": 0.3, "type": "click", "object": "StartButton"}, {"t": 0.6, "type": "quit"}])";
  const std::string refused =
      "is more than 100 screen sizes off the 1080x1920 screen (x -108000 to 109080, y "
      "-192000 to 193920)";
  const LimitCase cases[] = {
      {"a 46 MB ads.json",
       [](const TempDir& d) {
         writeFile(d / "ads.json", "{}");
         std::filesystem::resize_file(d / "ads.json", 46'000'000);
       },
       "--scene levels --seconds 0.2", 0,
       "DIR/ads.json: 46000000 bytes, more than the 1 MB (1048576 bytes) an ad settings file may have; using the "
       "default ad settings"},
      {"a page declaring 8192x8192",
       [&](const TempDir& d) {
         writeHugePage(d / "pages" / "_1.png");
         writeFile(d / "start.json", start);
       },
       "--scene coloring --script DIR/start.json", 0,
       "DIR/pages/_1.png is a picture of 8192x8192, not a page of 1000x1000; the page starts clean"},
      {"2,000 marbles in a scene", [](const TempDir& d) { writeFile(d / "marbles.json", marbles(2000)); },
       "--scene DIR/marbles.json --seconds 2", 1,
       "DIR/marbles.json: object 'M200': at most 200 Rigidbody components in one file, copies of templates included "
       "(201 by this object)"},
      {"a press near the float limit",
       [](const TempDir& d) {
         writeFile(d / "s.json", R"([{"t": 0.1, "type": "up", "x": 0, "y": 0},
                                     {"t": 0.2, "type": "down", "x": 3e38, "y": -3e38}])");
       },
       "--scene coloring --script DIR/s.json", 2, "--script: DIR/s.json: event 1: [3e+38, -3e+38] " + refused},
      {"fingers 1e20 away",
       [](const TempDir& d) {
         writeFile(d / "s.json", R"([{"t": 0.2, "type": "touches", "touches": [[500, 500], [1e20, 900]]}])");
       },
       "--scene coloring --script DIR/s.json", 2, "--script: DIR/s.json: event 0: touch [1e+20, 900] " + refused},
      {"a move one pixel past the range",
       [](const TempDir& d) { writeFile(d / "s.json", R"([{"t": 0.2, "type": "move", "x": 0, "y": 193921}])"); },
       "--scene coloring --script DIR/s.json", 2, "--script: DIR/s.json: event 0: [0, 193921] " + refused},
  };
  for (const LimitCase& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    c.files(dir);
    const auto inDir = [&](std::string s) {
      for (std::size_t p; (p = s.find("DIR")) != std::string::npos;) s.replace(p, 3, dir.str());
      return s;
    };
    const std::string args = inDir(c.args), line = inDir(c.line);
    const RunResult r = runApp("--headless --data-dir " + dir.str() + " " + args);
    EXPECT_EQ(r.status, c.status) << r.output;
    if (c.status == 0) {
      EXPECT_EQ(linesWith(r.output, line), 1) << r.output;
    } else {
      // Refused at the start: that line alone (an error in the log as well for content).
      EXPECT_EQ(lineCount(r.output), c.status == 1 ? 2 : 1) << r.output;
      EXPECT_NE(r.output.find("tintwhirl: " + line + "\n"), std::string::npos) << r.output;
    }
  }
}

// Positions at the very edge of the range a script may give: the page, panned and pinched by
// them, stays finite and over its frame.
TEST(OutsideInputLimits, ThePageStaysInReachOfItsFrameUnderTheFarthestPositionsAScriptMayGive) {
  TempDir dir;
  writeFile(dir / "s.json", R"([
    {"t": 0.3, "type": "click", "object": "StartButton"},
    {"t": 0.5, "type": "click", "object": "ZoomPanButton"},
    {"t": 0.7, "type": "down", "x": 540, "y": 900},
    {"t": 0.8, "type": "move", "x": -108000, "y": 193920},
    {"t": 0.9, "type": "move", "x": 109080, "y": -192000},
    {"t": 1.0, "type": "up", "x": 109080, "y": -192000},
    {"t": 1.2, "type": "touches", "touches": [[500, 900], [600, 900]]},
    {"t": 1.3, "type": "touches", "touches": [[-108000, -192000], [109080, 193920]]},
    {"t": 1.4, "type": "touches", "touches": [[109080, 193920], [109080, 193919]]},
    {"t": 1.5, "type": "touches", "touches": []},
    {"t": 1.7, "type": "quit"}])");
  const RunResult r = runApp("--headless --scene coloring --data-dir " + dir.str() + " --script " +
                             (dir / "s.json").string() + " --dump-state " + (dir / "dump.json").string());
  ASSERT_EQ(r.status, 0) << r.output;
  const auto doc = nlohmann::json::parse(readFile(dir / "dump.json"));
  const auto* page = findObject(doc["objects"], "CB_GM_SET");
  ASSERT_NE(page, nullptr);
  for (const auto& v : (*page)["position"]) {
    ASSERT_TRUE(v.is_number()) << (*page)["position"];  // NaN and infinity are written as null
    EXPECT_LT(std::fabs(v.get<double>()), 2000.0) << (*page)["position"];
  }
}

}  // namespace
}  // namespace tw::test
