// The pinned run's series of dumps: what it keeps through its own text, and how it names what moved.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/app/DumpSeries.hpp"

namespace tw::test {
namespace {

// Three seconds of a small scene: the marble rolls, the gate goes at 2 s and is back at 3 s as it
// was at 1 s, and the level changes at 3 s.
std::vector<std::string> threeDumps() {
  // marbleY is spliced in as text, so the edits below can rely on the exact spelling, such as
  // "[1.0, 1.5, 3.0]". The gate is the last child: leaving it out keeps the marble at Marble[0],
  // and only the gate's own address goes.
  auto dump = [](int level, const char* marbleY, bool gate) {
    return std::string(R"({"prefs": {"LEVEL_INDEX": {"type": "int", "value": )") + std::to_string(level) +
           R"(}}, "objects": [
      {"name": "Camera", "tag": "MainCamera", "active": true, "position": [0.0, 0.0, -5.0], "rotation": [0.0, 0.0, 0.0, 1.0]},
      {"name": "Course", "tag": "Untagged", "active": true, "position": [0.0, 0.0, 0.0], "rotation": [0.0, 0.0, 0.0, 1.0],
       "children": [
        {"name": "Marble", "tag": "Marble_1", "active": true, "position": [1.0, )" +
           marbleY + R"(, 3.0], "rotation": [0.0, 0.0, 0.0, 1.0], "velocity": [0.0, -1.0, 0.0]})" +
           (gate ? R"(,
        {"name": "Gate", "tag": "Untagged", "active": true, "position": [4.0, 0.0, 6.0], "rotation": [0.0, 0.0, 0.0, 1.0], "texts": ["x2"]})"
                 : "") +
           "]}]}";
  };
  return {dump(1, "2.0", true), dump(1, "1.5", false), dump(2, "1.0", true)};
}

DumpSeries seriesOf(const std::vector<std::string>& dumps) {
  DumpSeries s;
  // Dump i becomes second i + 1, so an edit to index 1 is reported as "at 2 s".
  for (std::size_t i = 0; i < dumps.size(); ++i) s.add(static_cast<int>(i) + 1, DumpSeries::stateOf(dumps[i]));
  return s;
}

TEST(DumpSeries, NamesTheFirstSecondAddressAndFieldThatDifferFromItsPinnedText) {
  // The pinned side goes through text() and parse() while the other side comes straight from the
  // dumps, so the unedited case also shows that the text loses nothing, the gate's going and
  // return included.
  const DumpSeries pinned = DumpSeries::parse(seriesOf(threeDumps()).text());
  struct Case {
    const char* what;
    std::size_t second;  // 0-based
    std::string from, to;
    std::string expected;  // empty: no difference
  };
  // Fields are compared by their printed text, which is why -0.0 differs from 0.0. Addresses are
  // walked in sorted order: "Door[1]" comes before "Gate[1]", so the renamed gate is reported as a
  // new Door and not as a Gate that is gone.
  const std::vector<Case> cases = {
      {"the same run", 0, "", "", ""},
      {"a moved value", 1, "[1.0, 1.5, 3.0]", "[1.0, 1.25, 3.0]",
       "at 2 s, objects/Course[1]/Marble[0] position: pinned [1.0,1.5,3.0], now [1.0,1.25,3.0]"},
      {"a field gone", 0, R"(, "velocity": [0.0, -1.0, 0.0])", "",
       "at 1 s, objects/Course[1]/Marble[0] velocity: pinned [0.0,-1.0,0.0], now (none)"},
      {"negative zero", 2, "[0.0, 0.0, -5.0]", "[-0.0, 0.0, -5.0]",
       "at 3 s, objects/Camera[0] position: pinned [0.0,0.0,-5.0], now [-0.0,0.0,-5.0]"},
      {"an object back under another name", 2, R"("Gate")", R"("Door")", "at 3 s, objects/Course[1]/Door[1]: new"},
      {"a new store key", 1, R"({"prefs": {)", R"({"prefs": {"COIN_SCORE": {"type": "int", "value": 25}, )",
       R"(at 2 s, prefs/COIN_SCORE: new (now {"type":"int","value":25}))"},
      {"a store value", 2, R"("value": 2)", R"("value": 3)", "at 3 s, prefs/LEVEL_INDEX value: pinned 2, now 3"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> dumps = threeDumps();
    if (!c.from.empty()) {
      const auto at = dumps[c.second].find(c.from);
      // An edit whose text does not occur in the dump stops the test here, as replace() at npos
      // would throw.
      ASSERT_NE(at, std::string::npos) << c.what;
      dumps[c.second].replace(at, c.from.size(), c.to);
    }
    const auto moved = DumpSeries::firstDifference(pinned, seriesOf(dumps));
    // The expected text is compared as a prefix, so the Door case need not spell out all the
    // fields of the new object.
    if (c.expected.empty())
      EXPECT_FALSE(moved.has_value()) << c.what << ": " << *moved;
    else
      EXPECT_EQ(moved.value_or("(none)").substr(0, c.expected.size()), c.expected) << c.what;
  }
  // The two seconds both series have are equal, so the comparison gets past them to the number of
  // dumps.
  std::vector<std::string> shorter = threeDumps();
  shorter.pop_back();
  EXPECT_EQ(DumpSeries::firstDifference(pinned, seriesOf(shorter)), "pinned 3 dumps, now 2");
}

TEST(DumpSeries, KeepsOnlyWhatChangedEachSecondOneALine) {
  // Changes come in address order, the gate before the marble, with fields in the order of the
  // dump and no spaces between them.
  const std::string text = seriesOf(threeDumps()).text();
  // Second 2: the marble and the gate; second 3: the marble, the gate back and the level.
  EXPECT_NE(text.find(R"({"t": 2, "changes": {
"objects/Course[1]/Gate[1]": null,
"objects/Course[1]/Marble[0]": {"tag":"Marble_1","active":true,"position":[1.0,1.5,3.0],)"),
            std::string::npos)
      << text;
  // The gate is compared with second 2, where it is absent, so it is written whole although it
  // equals second 1.
  EXPECT_NE(text.find(R"({"t": 3, "changes": {
"objects/Course[1]/Gate[1]": {)"),
            std::string::npos)
      << text;
  // The search starts at second 2 because the first second lists every address, the camera's too.
  EXPECT_EQ(text.find(R"("objects/Camera[0]")", text.find(R"("t": 2)")), std::string::npos) << text;
}

}  // namespace
}  // namespace tw::test
