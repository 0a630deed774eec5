// The state dump from the outside: what it shows, the script's dump event, and a pinned value of
// a whole level run.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <nlohmann/json.hpp>

#include "tests/support/DumpJson.hpp"
#include "tests/support/RunApp.hpp"

namespace tw::test {
namespace {

using nlohmann::json;

TEST(StateDump, ShowsTextsOfActiveObjectsBodiesAndTheScriptsDumpsAtTheirTimes) {
  TempDir dir;
  writeFile(dir / "scene.json", R"({"objects": [
    {"name": "Label", "components": [{"type": "TextMesh", "text": "x2"}, {"type": "Text", "text": "score 3"}]},
    {"name": "Hidden", "active": false, "components": [{"type": "Text", "text": "not shown"}]},
    {"name": "Ball", "transform": {"position": [0, 10, 0], "rotation": [0, 90, 0]},
     "components": [{"type": "SphereCollider"}, {"type": "Rigidbody"}]}]})");
  const auto early = dir / "early.json", late = dir / "late.json", nowhere = dir / "no" / "such" / "dir.json",
             atQuit = dir / "quit.json", never = dir / "never.json";
  auto dumpAt = [](double t, const std::filesystem::path& f) {
    return json{{"t", t}, {"type", "dump"}, {"file", f.string()}};
  };
  const json script = {
      dumpAt(0.5, early), dumpAt(1.0, late), dumpAt(1.0, nowhere), dumpAt(1.5, atQuit), {{"t", 1.5}, {"type", "quit"}},
      dumpAt(9.0, never)};
  writeFile(dir / "script.json", script.dump());
  const RunResult r = runApp("--headless --seconds 2 --data-dir " + dir.str() + " --scene " +
                             (dir / "scene.json").string() + " --script " + (dir / "script.json").string());
  ASSERT_EQ(r.status, 0) << r.output;
  EXPECT_NE(r.output.find("[error] dump: cannot write '" + nowhere.string() + "'"), std::string::npos) << r.output;
  // A dump due with a quit is still written; one whose time never comes is named as not written.
  EXPECT_TRUE(std::filesystem::is_regular_file(atQuit)) << r.output;
  EXPECT_FALSE(std::filesystem::exists(never));
  EXPECT_NE(r.output.find("never.json' was not written"), std::string::npos) << r.output;

  const json a = json::parse(readFile(early)), b = json::parse(readFile(late));
  const json* label = findObject(a["objects"], "Label");
  ASSERT_NE(label, nullptr);
  EXPECT_EQ((*label)["texts"], json::array({"x2", "score 3"}));
  EXPECT_FALSE(findObject(a["objects"], "Hidden")->contains("texts"));
  // The ball falls: each dump is the state at its own time, with the body's motion in it.
  const json& ball0 = *findObject(a["objects"], "Ball");
  const json& ball1 = *findObject(b["objects"], "Ball");
  EXPECT_LT(ball1["position"][1].get<float>(), ball0["position"][1].get<float>());
  EXPECT_LT(ball1["velocity"][1].get<float>(), ball0["velocity"][1].get<float>());
  EXPECT_EQ(ball0["angularVelocity"].size(), 3u);
  EXPECT_NEAR(ball0["rotation"][1].get<float>(), 0.7071f, 1e-3f);  // 90 degrees about y
  EXPECT_FALSE(findObject(a["objects"], "Label")->contains("velocity"));
}

std::uint64_t fnv1a(const std::string& s) {
  std::uint64_t h = 1469598103934665603ull;
  for (unsigned char c : s) h = (h ^ c) * 1099511628211ull;
  return h;
}

// The whole state (positions, rotations, velocities, the store), dumped every second of 60 s of
// autoplayed levels from a fresh install, pinned: every course played shows in it, not only the
// one on screen at the end. A change meant to alter play renews the value with
//   TW_RENEW_PINS=1 build/app_tests --gtest_filter='StateDump.Pinned*'
// which prints the new value to paste below.
constexpr std::uint64_t kLevelRunPin = 0x84e366a032c0b2b6ull;

TEST(StateDump, PinnedValueOfA60SecondLevelRun) {
  TempDir dir;
  std::string script = "[";
  for (int t = 1; t <= 60; ++t)
    script += (t > 1 ? ", " : "") + std::string(R"({"t": )") + std::to_string(t) + R"(, "type": "dump", "file": ")" +
              (dir / ("dump" + std::to_string(t) + ".json")).string() + "\"}";
  writeFile(dir / "script.json", script + "]");
  const RunResult r =
      runApp("--scene levels --headless --autoplay --seconds 60.5 --seed 5 --now 2026-05-03T15:30:00 --data-dir " +
             (dir / "data").string() + " --script " + (dir / "script.json").string());
  ASSERT_EQ(r.status, 0) << r.output;
  std::string all;
  for (int t = 1; t <= 60; ++t) all += readFile(dir / ("dump" + std::to_string(t) + ".json"));
  ASSERT_NE(all.find("\"velocity\""), std::string::npos);
  ASSERT_NE(all.find("\"LEVEL_INDEX\""), std::string::npos);
  const std::uint64_t h = fnv1a(all);
  if (const char* renew = std::getenv("TW_RENEW_PINS"); renew && std::string(renew) == "1")
    GTEST_SKIP() << "renewed: constexpr std::uint64_t kLevelRunPin = 0x" << std::hex << h << "ull;";
  EXPECT_EQ(h, kLevelRunPin) << "the run's state changed; if that is meant, renew the pin (see above)";
}

}  // namespace
}  // namespace tw::test
