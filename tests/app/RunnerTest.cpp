// The headless runner from the outside: exit statuses, the log file, repeatable runs, the store.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "tests/support/RunApp.hpp"

namespace tw::test {
namespace {

const char* kSmallScene = R"({"objects": [
  {"name": "Main Camera", "tag": "MainCamera", "transform": {"position": [0, 5, -10]},
   "components": [{"type": "Camera"}]},
  {"name": "Canvas", "children": [
    {"name": "Score", "components": [{"type": "Text", "text": "0"}]},
    {"name": "Go", "components": [{"type": "Button"}]}
  ]}
]})";

TEST(Runner, BadCommandLineValuesGetOneLineAndStatusTwo) {
  TempDir dir;
  const std::string base = " --headless --data-dir " + dir.str() + " --seconds 0.1 ";
  for (const std::string bad :
       {"--resolution 12x", "--resolution 0x100", "--now 2026-13-01T00:00:00", "--now tomorrow", "--seconds -1",
        "--seed x", "--script /no/such/file.json", "--scene no_such_scene", "--screenshot 3", "--bogus"}) {
    const RunResult r = runApp(base + bad);
    EXPECT_EQ(r.status, 2) << bad << ": " << r.output;
    EXPECT_EQ(std::count(r.output.begin(), r.output.end(), '\n'), 1) << bad << ": " << r.output;
  }
}

TEST(Runner, BadSceneFileIsRefusedWithFileObjectFieldAndStatusOne) {
  TempDir dir;
  writeFile(dir / "bad.json", R"({"objects": [{"name": "Hud", "children": [
      {"name": "Bar", "components": [{"type": "Image", "fillAmount": "half"}]}]}]})");
  const RunResult r =
      runApp("--headless --seconds 1 --data-dir " + dir.str() + " --scene " + (dir / "bad.json").string());
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.output.find("bad.json: object 'Hud/Bar', field 'Image.fillAmount': a number, not a string"),
            std::string::npos)
      << r.output;

  writeFile(dir / "broken.json", "{\"objects\": [ {\"name\": ");
  const RunResult r2 =
      runApp("--headless --seconds 1 --data-dir " + dir.str() + " --scene " + (dir / "broken.json").string());
  EXPECT_EQ(r2.status, 1);
  EXPECT_NE(r2.output.find("broken.json: valid JSON"), std::string::npos) << r2.output;

  writeFile(dir / "unknown.json", R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})");
  const RunResult r3 =
      runApp("--headless --seconds 1 --data-dir " + dir.str() + " --scene " + (dir / "unknown.json").string());
  EXPECT_EQ(r3.status, 1);
  EXPECT_NE(r3.output.find("a known component type, not 'Nope'"), std::string::npos) << r3.output;
}

TEST(Runner, SameSceneSeedClockAndScriptGiveByteIdenticalDumps) {
  TempDir dir;
  writeFile(dir / "scene.json", kSmallScene);
  writeFile(dir / "script.json", R"([{"t": 0.5, "type": "down", "x": 100, "y": 200},
                                       {"t": 0.6, "type": "move", "x": 300, "y": 200},
                                       {"t": 0.7, "type": "up", "x": 300, "y": 200},
                                       {"t": 0.8, "type": "click", "object": "Go"}])");
  std::string dumps[2];
  for (int i = 0; i < 2; ++i) {
    const auto data = dir / ("data" + std::to_string(i));
    const auto dump = dir / ("dump" + std::to_string(i) + ".json");
    const RunResult r = runApp("--headless --seconds 2 --seed 7 --now 2026-05-03T15:30:00 --scene " +
                               (dir / "scene.json").string() + " --script " + (dir / "script.json").string() +
                               " --data-dir " + data.string() + " --dump-state " + dump.string());
    ASSERT_EQ(r.status, 0) << r.output;
    dumps[i] = readFile(dump);
  }
  EXPECT_FALSE(dumps[0].empty());
  EXPECT_NE(dumps[0].find("\"name\": \"Main Camera\""), std::string::npos);
  EXPECT_EQ(dumps[0], dumps[1]);
}

TEST(Runner, ScriptQuitEndsTheRunAndTheLogGoesToTheDataDirectory) {
  TempDir dir;
  writeFile(dir / "scene.json", kSmallScene);
  writeFile(dir / "script.json", R"([{"t": 0.2, "type": "click", "object": "Missing"}, {"t": 0.3, "type": "quit"}])");
  const auto start = std::chrono::steady_clock::now();
  const RunResult r = runApp("--headless --seconds 100000 --scene " + (dir / "scene.json").string() + " --script " +
                             (dir / "script.json").string() + " --data-dir " + dir.str());
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
  EXPECT_EQ(r.status, 0) << r.output;
  const std::string log = logText(dir.path());
  EXPECT_NE(log.find("[warning] script: no active button named 'Missing'"), std::string::npos) << log;
  EXPECT_NE(r.output.find("no active button named 'Missing'"), std::string::npos);
}

TEST(Runner, PrefsToolEditsTheStoreTheAppReads) {
  TempDir dir;
  ASSERT_EQ(runApp("prefs --data-dir " + dir.str() + " set LEVEL_INDEX int 7").status, 0);
  writeFile(dir / "scene.json", kSmallScene);
  const auto dump = dir / "dump.json";
  ASSERT_EQ(runApp("--headless --seconds 0.1 --scene " + (dir / "scene.json").string() + " --data-dir " + dir.str() +
                   " --dump-state " + dump.string())
                .status,
            0);
  EXPECT_NE(readFile(dump).find(R"("LEVEL_INDEX": {
      "type": "int",
      "value": 7)"),
            std::string::npos)
      << readFile(dump);
}

TEST(Runner, ADamagedStoreIsSetAsideAndTheAppStartsFromDefaults) {
  TempDir dir;
  writeFile(dir / "prefs.sqlite", std::string(4096, '\x5a'));
  writeFile(dir / "scene.json", kSmallScene);
  const RunResult r =
      runApp("--headless --seconds 0.2 --scene " + (dir / "scene.json").string() + " --data-dir " + dir.str());
  EXPECT_EQ(r.status, 0) << r.output;
  EXPECT_NE(r.output.find("[error]"), std::string::npos) << r.output;
  EXPECT_TRUE(std::filesystem::exists(dir / "prefs.sqlite.damaged-1"));
  EXPECT_EQ(readFile(dir / "prefs.sqlite.damaged-1"), std::string(4096, '\x5a'));
  // The fresh store works: a value written now reads back.
  ASSERT_EQ(runApp("prefs --data-dir " + dir.str() + " set K string v").status, 0);
  EXPECT_EQ(runApp("prefs --data-dir " + dir.str() + " get K").output, "v\n");
}

TEST(Runner, ThePrefsToolTakesItsCommandsAsSubcommands) {
  TempDir dir;
  const std::string base = "prefs --data-dir " + dir.str() + " ";
  // Bad usage: one line and status 2, and no store made.
  for (const std::string bad : {"", "bogus", "get", "set K int", "set K int 1 extra", "set K num 3"}) {
    const RunResult r = runApp(base + bad);
    EXPECT_EQ(r.status, 2) << bad << ": " << r.output;
    EXPECT_EQ(std::count(r.output.begin(), r.output.end(), '\n'), 1) << bad << ": " << r.output;
  }
  EXPECT_FALSE(std::filesystem::exists(dir / "prefs.sqlite"));
  // A negative number is a value, not an option; --data-dir may also follow the command.
  ASSERT_EQ(runApp(base + "set K int -5").status, 0);
  const SplitRunResult list = runAppSplit("prefs list --data-dir " + dir.str());
  EXPECT_EQ(list.status, 0) << list.err;
  EXPECT_EQ(list.out, "K\tint\t-5\n");
  EXPECT_EQ(list.err, "");
  EXPECT_EQ(runApp(base + "delete K").status, 0);
  EXPECT_EQ(storeValue(dir.path(), "K"), std::nullopt);
}

}  // namespace
}  // namespace tw::test
