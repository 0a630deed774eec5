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

// Holds just what the tests below refer to: the camera whose name is looked for in a dump, and the
// button Go that a script clicks.
const char* kSmallScene = R"({"objects": [
  {"name": "Main Camera", "tag": "MainCamera", "transform": {"position": [0, 5, -10]},
   "components": [{"type": "Camera"}]},
  {"name": "Canvas", "children": [
    {"name": "Score", "components": [{"type": "Text", "text": "0"}]},
    {"name": "Go", "components": [{"type": "Button"}]}
  ]}
]})";

// Counts newlines, so text after the last newline is not counted as a line.
int lineCount(const std::string& s) { return static_cast<int>(std::count(s.begin(), s.end(), '\n')); }

// args is added behind a command line that works by itself, so the refusal comes from the value
// under test. An empty message passes the check because find("") gives 0, not npos.
struct BadRun {
  std::string args;
  std::string message;  // part of the one line; empty: any
};

TEST(Runner, BadCommandLineValuesGetOneLineAndStatusTwo) {
  TempDir dir;
  // The valid values come first and the case's own arguments after them, so a case such as
  // --seconds -1 overrides the 0.1 given here.
  const std::string base = " --headless --data-dir " + dir.str() + " --seconds 0.1 ";
  const std::string longName(300, 'a');  // past the 255 a name part may have
  // The two files fail at different stages. 1e309 is past the largest double, about 1.8e308, so
  // the JSON parser refuses it; 1e39 is a valid double but past the largest float, about 3.4e38,
  // so the file parses and event 0 is refused.
  writeFile(dir / "huge.json", R"([{"t": 1e309, "type": "quit"}])");
  writeFile(dir / "far.json", R"([{"t": 1, "type": "down", "x": 1e39, "y": 0}])");
  const BadRun cases[] = {
      {"--resolution 12x", ""},
      {"--resolution 0x100", ""},
      {"--now 2026-13-01T00:00:00", "no such date"},
      {"--now 2026-02-30T00:00:00", "--now: no such date and time '2026-02-30T00:00:00'"},
      {"--now tomorrow", "expected a date and time YYYY-MM-DDTHH:MM:SS"},
      {"--seconds -1", "--seconds: expected 0 to 10000000 seconds, got '-1'"},
      {"--seconds abc", "--seconds: expected a number of seconds, got 'abc'"},
      {"--seconds nan", "--seconds: expected a number of seconds, got 'nan'"},
      {"--seconds inf", "got 'inf'"},
      {"--seconds 1e400", "got '1e400'"},
      {"--data-dir ''", "--data-dir: expected a directory, got ''"},
      {"--seed x", ""},
      {"--script /no/such/file.json", "--script: no such file"},
      {"--script " + longName, "--script: cannot check"},
      {"--scene no_such_scene", "--scene: no scene"},
      {"--scene " + longName + "/x.json", "--scene: cannot check"},
      {"--assets " + longName, "--assets: cannot check"},
      {"--pictures-dir " + (dir / "huge.json").string(),
       "--pictures-dir: '" + (dir / "huge.json").string() + "' is not a directory"},
      {"--screenshot 3", ""},
      {"--draw-threads 0", "--draw-threads"},
      {"--script " + (dir / "huge.json").string(), (dir / "huge.json").string() + ": not valid JSON: number overflow"},
      {"--script " + (dir / "far.json").string(), (dir / "far.json").string() + ": event 0"},
      {"--bogus", ""},
  };
  for (const BadRun& c : cases) {
    const RunResult r = runApp(base + c.args);
    EXPECT_EQ(r.status, 2) << c.args << ": " << r.output;
    // The output must hold this one line and no more, so neither a usage text nor a second message
    // may come with it.
    EXPECT_EQ(lineCount(r.output), 1) << c.args << ": " << r.output;
    EXPECT_NE(r.output.find(c.message), std::string::npos) << c.args << ": " << r.output;
  }
  // A value given again replaces the first (a wrapper's defaults can be overridden).
  const RunResult again = runApp(base + "--seconds abc --seconds 0.1 --scene levels");
  // abc alone is refused in the table above, so status 0 here shows that a replaced value is
  // dropped without failing the run.
  EXPECT_EQ(again.status, 0) << again.output;
}

// What only an ordinary user meets: folders that cannot be written or entered.
TEST(Runner, UnusablePathsOfAnOrdinaryUserGetOneLineAndStatusTwo) {
  const OrdinaryUser user;
  // Root passes the file system's permission checks, so for it these folders would not be closed
  // at all.
  if (!user.available) GTEST_SKIP() << "needs an ordinary user (running as root without setpriv)";
  TempDir dir;
  const auto readOnlyData = dir / "ro-data";
  const auto locked = dir / "locked";
  std::filesystem::create_directories(readOnlyData);
  std::filesystem::create_directories(locked);
  // The files are put in while the folder is still open; after the modes are set below, an
  // ordinary user could no longer create them.
  writeFile(locked / "scene.json", kSmallScene);
  writeFile(locked / "script.json", "[]");
  user.own(readOnlyData);
  user.own(locked);
  // 0555 lets the user enter and list the folder but not write in it. Mode 0 on the other folder
  // forbids even looking up a name inside, so whether the file exists cannot be told: hence
  // "cannot check" and not "no such file".
  std::filesystem::permissions(readOnlyData, std::filesystem::perms(0555));
  std::filesystem::permissions(locked, std::filesystem::perms(0));
  // A folder this user can write in, so that in the last three cases the path under test is the
  // only thing to refuse.
  const auto data = dir / "data";
  std::filesystem::create_directories(data);
  user.own(data);
  const std::string ok = " --data-dir " + data.string() + " ";
  const BadRun cases[] = {
      {"--data-dir " + readOnlyData.string(),
       "--data-dir: cannot write in '" + readOnlyData.string() + "': Permission denied"},
      {ok + "--scene " + (locked / "scene.json").string(), "--scene: cannot check"},
      {ok + "--script " + (locked / "script.json").string(), "--script: cannot check"},
      {ok + "--assets " + (locked / "assets").string(), "--assets: cannot check"},
  };
  // The paths must be refused in the same way with and without --headless.
  for (const std::string mode : {"--headless", "--resolution 64x64"})
    for (const BadRun& c : cases) {
      // c.args comes last, so the locked scene replaces --scene levels.
      const RunResult r = user.app(mode + " --seconds 0.1 --scene levels " + c.args);
      EXPECT_EQ(r.status, 2) << c.args << ": " << r.output;
      EXPECT_EQ(lineCount(r.output), 1) << c.args << ": " << r.output;
      EXPECT_NE(r.output.find(c.message), std::string::npos) << c.args << ": " << r.output;
    }
  // With mode 0 an ordinary user can neither list nor remove what is inside, so the folder is
  // opened again before dir goes out of scope. The read-only one is empty and needs no such step.
  std::filesystem::permissions(locked, std::filesystem::perms(0755));
}

// A write the run was asked for that fails is an error naming the file, and the run's status is 1.
TEST(Runner, AFailedWriteOfTheRunIsAnErrorAndStatusOne) {
  TempDir dir;
  const std::string base = "--headless --seconds 0.2 --scene levels --data-dir " + dir.str() + " ";
  // Two ways to fail: /dev/full can be opened but refuses the data as a full disk would, while a
  // path in a missing folder cannot be opened at all. The pictures are taken at 0.05, well within
  // the 0.2 seconds of the run.
  const BadRun cases[] = {
      {"--dump-state /dev/full", "--dump-state: cannot write '/dev/full'"},
      {"--dump-state /nonexistent/d.json", "--dump-state: cannot write '/nonexistent/d.json'"},
      {"--screenshot 0.05:/dev/full", "[error] screenshot: cannot write '/dev/full'"},
      {"--screenshot 0.05:/nonexistent/x.png", "[error] screenshot: cannot write '/nonexistent/x.png'"},
  };
  for (const BadRun& c : cases) {
    const RunResult r = runApp(base + c.args);
    // Status 1, not the 2 of a bad command line: the arguments were in order and the run took
    // place.
    EXPECT_EQ(r.status, 1) << c.args << ": " << r.output;
    EXPECT_NE(r.output.find(c.message), std::string::npos) << c.args << ": " << r.output;
  }
}

TEST(Runner, BadSceneFileIsRefusedWithFileObjectFieldAndStatusOne) {
  TempDir dir;
  std::string deep = R"({"name": "x"})";
  // Wraps the object from the inside out, which ends in 10,001 nested objects and a text of some
  // 290,000 characters.
  for (int i = 0; i < 10000; ++i) deep = R"({"name": "n", "children": [)" + deep + "]}";
  const struct {
    std::string content;
    std::string message;  // part of the line that names the file
  } cases[] = {
      {R"({"objects": [{"name": "Hud", "children": [
          {"name": "Bar", "components": [{"type": "Image", "fillAmount": "half"}]}]}]})",
       ": object 'Hud/Bar', field 'Image.fillAmount': a number, not a string"},
      {"{\"objects\": [ {\"name\": ", ":1:24: not valid JSON: syntax error while parsing value"},
      {R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})", "a known component type, not 'Nope'"},
      {R"({"objects": [{"name": "Cam", "components": [{"type": "Camera"}], "transform": {"position": [0, 1e309, 0]}}]})",
       ": object 'Cam', field 'transform.position': a 3-vector [x, y, z] of finite numbers"},
      {R"({"objects": [{"name": "Bar", "components": [{"type": "Image", "fillAmount": 1e39}]}]})",
       ": object 'Bar', field 'Image.fillAmount': a finite number"},
      {R"({"objects": [{"name": "T", "components": [{"type": "Text", "fontStyle": 4}]}]})",
       ": object 'T', field 'Text.fontStyle': one of Normal, Bold, Italic, BoldAndItalic (or its number), not 4"},
      {R"({"objects": [{"name": "T", "components": [{"type": "Text", "alignment": 2147483647}]}]})",
       ": object 'T', field 'Text.alignment': one of UpperLeft"},
      {R"({"objects": [)" + deep + "]}", "field 'children': objects nested at most"},
      {R"({"objects": [{"name": "G", "children": [{"use": ")" + std::string(5000, 'u') + R"("}]}]})",
       ": object 'G', field 'use': a template that loads: "},
  };
  for (const auto& c : cases) {
    // The same file is written over for each case.
    const auto scene = dir / "bad.json";
    writeFile(scene, c.content);
    const RunResult r = runApp("--headless --seconds 1 --data-dir " + dir.str() + " --scene " + scene.string());
    // The texts are cut because the nested scene alone would flood the report.
    EXPECT_EQ(r.status, 1) << c.content.substr(0, 200) << ": " << r.output.substr(0, 400);
    // rfind with position 0 can match only at the very start, so the error naming the file must be
    // the first thing printed.
    EXPECT_EQ(r.output.rfind("[error] " + scene.string(), 0), 0u) << r.output.substr(0, 400);
    EXPECT_NE(r.output.find(c.message), std::string::npos) << r.output.substr(0, 400);
  }
}

// Seed, clock, scene and script are the same for both runs, and the script both drags and clicks,
// so input handling is part of what has to repeat.
TEST(Runner, SameSceneSeedClockAndScriptGiveByteIdenticalDumps) {
  TempDir dir;
  writeFile(dir / "scene.json", kSmallScene);
  writeFile(dir / "script.json", R"([{"t": 0.5, "type": "down", "x": 100, "y": 200},
                                       {"t": 0.6, "type": "move", "x": 300, "y": 200},
                                       {"t": 0.7, "type": "up", "x": 300, "y": 200},
                                       {"t": 0.8, "type": "click", "object": "Go"}])");
  std::string dumps[2];
  for (int i = 0; i < 2; ++i) {
    // Each run gets its own data directory; with a shared one the second run could start from what
    // the first had stored.
    const auto data = dir / ("data" + std::to_string(i));
    const auto dump = dir / ("dump" + std::to_string(i) + ".json");
    const RunResult r = runApp("--headless --seconds 2 --seed 7 --now 2026-05-03T15:30:00 --scene " +
                               (dir / "scene.json").string() + " --script " + (dir / "script.json").string() +
                               " --data-dir " + data.string() + " --dump-state " + dump.string());
    ASSERT_EQ(r.status, 0) << r.output;
    dumps[i] = readFile(dump);
  }
  // Two empty dumps would be equal as well, so the content is checked before the comparison.
  EXPECT_FALSE(dumps[0].empty());
  EXPECT_NE(dumps[0].find("\"name\": \"Main Camera\""), std::string::npos);
  EXPECT_EQ(dumps[0], dumps[1]);
}

TEST(Runner, ScriptQuitEndsTheRunAndTheLogGoesToTheDataDirectory) {
  TempDir dir;
  writeFile(dir / "scene.json", kSmallScene);
  // The click on a button that does not exist comes before the quit, so it must give a warning and
  // let the run go on to the next event.
  writeFile(dir / "script.json", R"([{"t": 0.2, "type": "click", "object": "Missing"}, {"t": 0.3, "type": "quit"}])");
  const auto start = std::chrono::steady_clock::now();
  const RunResult r = runApp("--headless --seconds 100000 --scene " + (dir / "scene.json").string() + " --script " +
                             (dir / "script.json").string() + " --data-dir " + dir.str());
  // The 100,000 seconds asked for are within the accepted limit of 10,000,000; it is the quit at
  // 0.3 that has to end the run early.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
  EXPECT_EQ(r.status, 0) << r.output;
  const std::string log = logText(dir.path());
  // The warning has to be in both places: the log kept in the data directory, here, and the
  // program's own output, next.
  EXPECT_NE(log.find("[warning] script: no active button named 'Missing'"), std::string::npos) << log;
  EXPECT_NE(r.output.find("no active button named 'Missing'"), std::string::npos);
}

TEST(Runner, PrefsToolEditsTheStoreTheAppReads) {
  TempDir dir;
  // The tool runs first on a directory without a store, so the app finds a file that the tool
  // alone has made.
  ASSERT_EQ(runApp("prefs --data-dir " + dir.str() + " set LEVEL_INDEX int 7").status, 0);
  writeFile(dir / "scene.json", kSmallScene);
  const auto dump = dir / "dump.json";
  ASSERT_EQ(runApp("--headless --seconds 0.1 --scene " + (dir / "scene.json").string() + " --data-dir " + dir.str() +
                   " --dump-state " + dump.string())
                .status,
            0);
  // The raw string is matched with its line breaks and indents, so a change in the dump's layout
  // fails this check even when the value is right.
  EXPECT_NE(readFile(dump).find(R"("LEVEL_INDEX": {
      "type": "int",
      "value": 7)"),
            std::string::npos)
      << readFile(dump);
}

TEST(Runner, ADamagedStoreIsSetAsideAndTheAppStartsFromDefaults) {
  TempDir dir;
  // A SQLite file starts with a fixed header text, which 4096 equal bytes do not have.
  writeFile(dir / "prefs.sqlite", std::string(4096, '\x5a'));
  writeFile(dir / "scene.json", kSmallScene);
  const RunResult r =
      runApp("--headless --seconds 0.2 --scene " + (dir / "scene.json").string() + " --data-dir " + dir.str());
  EXPECT_EQ(r.status, 0) << r.output;
  // The damage is logged as an error, yet the run goes on and ends with status 0.
  EXPECT_NE(r.output.find("[error]"), std::string::npos) << r.output;
  EXPECT_TRUE(std::filesystem::exists(dir / "prefs.sqlite.damaged-1"));
  // The file set aside must hold the same bytes as before, so what was in it is not lost.
  EXPECT_EQ(readFile(dir / "prefs.sqlite.damaged-1"), std::string(4096, '\x5a'));
  // The fresh store works: a value written now reads back.
  ASSERT_EQ(runApp("prefs --data-dir " + dir.str() + " set K string v").status, 0);
  // The value is the whole output: the damage is not reported again once the file has been moved.
  EXPECT_EQ(runApp("prefs --data-dir " + dir.str() + " get K").output, "v\n");
}

// A store the user may only read is the player's progress: kept, played on, never moved aside.
TEST(Runner, AReadOnlyStoreIsKeptAndReadAndOnlyWritesFail) {
  const OrdinaryUser user;
  if (!user.available) GTEST_SKIP() << "needs an ordinary user (running as root without setpriv)";
  TempDir dir;
  const auto data = dir / "data";
  std::filesystem::create_directories(data);
  user.own(data);
  const std::string prefs = "prefs --data-dir " + data.string() + " ";
  // The user creates the store himself, so the file is his own, and the mode set next takes away
  // only the right to write.
  ASSERT_EQ(user.tool(prefs + "set LEVEL_INDEX int 5").status, 0);
  // Only the file is closed. The folder stays writable, so the dump can be written there, and the
  // store could still be renamed, which is what the check for a damaged-1 file below rules out.
  std::filesystem::permissions(data / "prefs.sqlite", std::filesystem::perms(0444));

  const RunResult r = user.app("--headless --autoplay --seconds 30 --scene levels --data-dir " + data.string() +
                               " --dump-state " + (data / "dump.json").string());
  EXPECT_EQ(r.status, 0) << r.output;
  EXPECT_EQ(r.output.find("[error]"), std::string::npos) << r.output;
  int warnings = 0;
  // ++p steps past each match so that the search moves on. Exactly one warning is allowed in 30
  // seconds of play, so it may not come again with later writes.
  for (std::size_t p = 0; (p = r.output.find("[warning] Prefs store", p)) != std::string::npos; ++p) ++warnings;
  EXPECT_EQ(warnings, 1) << r.output;
  EXPECT_NE(r.output.find("is read-only: progress will not be saved"), std::string::npos) << r.output;
  // The 5 can only have come from the file, so the store was read and not replaced by defaults.
  EXPECT_NE(readFile(data / "dump.json").find(R"("LEVEL_INDEX": {
      "type": "int",
      "value": 5)"),
            std::string::npos);

  EXPECT_FALSE(std::filesystem::exists(data / "prefs.sqlite.damaged-1"));
  const RunResult get = user.tool(prefs + "get LEVEL_INDEX");
  EXPECT_EQ(get.status, 0);
  EXPECT_EQ(get.output, "5\n");
  EXPECT_EQ(user.tool(prefs + "list").output, "LEVEL_INDEX\tint\t5\n");
  for (const std::string write : {"set LEVEL_INDEX int 6", "delete LEVEL_INDEX"}) {
    const RunResult w = user.tool(prefs + write);
    // Status 1, not 2: the command is well formed but could not be carried out.
    EXPECT_EQ(w.status, 1) << write;
    EXPECT_EQ(lineCount(w.output), 1) << w.output;
    EXPECT_NE(w.output.find("is read-only"), std::string::npos) << w.output;
  }
  // Neither refused write has changed the value.
  EXPECT_EQ(user.tool(prefs + "get LEVEL_INDEX").output, "5\n");
}

TEST(Runner, ThePrefsToolOnADataDirectoryItCannotUseSaysWhyWithStatusTwo) {
  TempDir dir;
  writeFile(dir / "plain", "x");
  // The directory follows the command here. For plain/sub the path runs through a file, and the
  // expected text is the system's own "Not a directory", unlike the tool's "is not a directory"
  // for plain itself.
  const BadRun cases[] = {
      {"list --data-dir " + (dir / "plain").string(), "is not a directory"},
      {"get K --data-dir " + (dir / "plain").string(), "is not a directory"},
      {"set K int 1 --data-dir " + (dir / "plain").string(), "is not a directory"},
      {"list --data-dir " + (dir / "plain" / "sub").string(), "Not a directory"},
      {"list --data-dir ''", "--data-dir: expected a directory, got ''"},
  };
  for (const BadRun& c : cases) {
    const RunResult r = runApp("prefs " + c.args);
    EXPECT_EQ(r.status, 2) << c.args << ": " << r.output;
    EXPECT_EQ(lineCount(r.output), 1) << c.args << ": " << r.output;
    EXPECT_NE(r.output.find(c.message), std::string::npos) << c.args << ": " << r.output;
  }
  const OrdinaryUser user;
  // Skipped only at this point, so the cases above run for root too.
  if (!user.available) GTEST_SKIP() << "the folder that cannot be entered needs an ordinary user";
  const auto locked = dir / "locked";
  std::filesystem::create_directories(locked);
  // The store is made while the folder is open; the failures below then come from the locked
  // folder and not from an absent store.
  ASSERT_EQ(runApp("prefs --data-dir " + locked.string() + " set K int 1").status, 0);
  user.own(locked);
  std::filesystem::permissions(locked, std::filesystem::perms(0));
  for (const std::string cmd : {"list", "get K", "set K int 2", "delete K"}) {
    const RunResult r = user.tool("prefs --data-dir " + locked.string() + " " + cmd);
    // A folder that cannot be entered counts as an unusable directory, status 2 for reads and
    // writes alike, and not as an absent key, which would be 1.
    EXPECT_EQ(r.status, 2) << cmd << ": " << r.output;
    EXPECT_EQ(lineCount(r.output), 1) << cmd << ": " << r.output;
    EXPECT_NE(r.output.find("Permission denied"), std::string::npos) << cmd << ": " << r.output;
  }
  std::filesystem::permissions(locked, std::filesystem::perms(0755));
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
  // Has to stand before the first valid set, which creates the store.
  EXPECT_FALSE(std::filesystem::exists(dir / "prefs.sqlite"));
  // A negative number is a value, not an option; --data-dir may also follow the command.
  ASSERT_EQ(runApp(base + "set K int -5").status, 0);
  // The two streams are captured apart here, so the listing can be compared exactly and the error
  // stream shown to be empty.
  const SplitRunResult list = runAppSplit("prefs list --data-dir " + dir.str());
  EXPECT_EQ(list.status, 0) << list.err;
  EXPECT_EQ(list.out, "K\tint\t-5\n");
  EXPECT_EQ(list.err, "");
  EXPECT_EQ(runApp(base + "delete K").status, 0);
  // nullopt, and not an empty or zero value, shows that the key itself is gone.
  EXPECT_EQ(storeValue(dir.path(), "K"), std::nullopt);
}

}  // namespace
}  // namespace tw::test
