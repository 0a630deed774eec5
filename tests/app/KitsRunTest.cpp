// The kits sample scene played by the real executable, headless.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <regex>

#include "tests/support/DumpJson.hpp"
#include "tests/support/RunApp.hpp"
#include "tests/support/TempDir.hpp"

namespace tw::test {
namespace {

TEST(KitsRun, FiringTheLaserMovingTheBodyAndSpawningFromThePoolRunsWithoutAnError) {
  TempDir dir;
  writeFile(dir / "script.json", R"([
    {"t": 0.5, "type": "down", "x": 540, "y": 900}, {"t": 0.55, "type": "up", "x": 540, "y": 900},
    {"t": 1.0, "type": "down", "x": 540, "y": 900}, {"t": 1.05, "type": "up", "x": 540, "y": 900},
    {"t": 1.2, "type": "keydown", "key": "1"}, {"t": 1.3, "type": "keyup", "key": "1"},
    {"t": 1.4, "type": "keydown", "key": "4"}, {"t": 1.5, "type": "keyup", "key": "4"},
    {"t": 1.5, "type": "keydown", "key": "Up"}, {"t": 2.5, "type": "keyup", "key": "Up"},
    {"t": 2.6, "type": "keydown", "key": "Left"}, {"t": 3.6, "type": "keyup", "key": "Left"},
    {"t": 3.7, "type": "move", "x": 500, "y": 900},
    {"t": 4.0, "type": "down", "x": 500, "y": 900}, {"t": 4.05, "type": "up", "x": 500, "y": 900},
    {"t": 1.1, "type": "dump", "file": ")" +
                                     (dir / "shots.json").string() + R"("},
    {"t": 4.5, "type": "keydown", "key": "0"}, {"t": 4.6, "type": "keyup", "key": "0"}])");
  const auto dump = dir / "dump.json";
  const RunResult r = runApp("--headless --scene kits --script " + (dir / "script.json").string() +
                             " --seconds 6 --data-dir " + dir.str() + " --dump-state " + dump.string());
  ASSERT_EQ(r.status, 0) << r.output;
  EXPECT_EQ(r.output.find("[error]"), std::string::npos) << r.output;
  // Just after the shots, the hits float up as numbers (or "miss") over the scene.
  const std::string afterShots = readFile(dir / "shots.json");
  EXPECT_TRUE(std::regex_search(afterShots, std::regex(R"("texts":\s*\[\s*"[0-9]+")"))) << afterShots.substr(0, 2000);
  const auto doc = nlohmann::json::parse(readFile(dump));
  const auto* body = findObject(doc["objects"], "Body");
  ASSERT_NE(body, nullptr);
  EXPECT_GT((*body)["position"][2].get<double>(), -3.0);  // forward from z = -4
  EXPECT_LT((*body)["position"][0].get<double>(), -2.0);  // then left
  // The pool sample's spawns were recycled by key 0: parked under their holders.
  const auto* birds = findObject(doc["objects"], "Birds");
  ASSERT_NE(birds, nullptr);
  EXPECT_EQ((*birds)["children"].size(), 3u);
  // Every one-shot source went back to the pool when its clip ended.
  const auto* audio = findObject(doc["objects"], "Audio");
  ASSERT_NE(audio, nullptr);
  ASSERT_FALSE((*audio)["children"].empty());
  for (const auto& clip : (*audio)["children"]) EXPECT_FALSE(clip["active"].get<bool>());
}

}  // namespace
}  // namespace tw::test
