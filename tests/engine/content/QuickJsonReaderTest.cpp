#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/content/QuickJsonReader.hpp"

namespace tw {
namespace {

using nlohmann::json;

json nlohmannRead(const std::string& text) { return json::parse(text, nullptr, true, /*ignore_comments=*/true); }

// The same document, down to each number's kind (unsigned, signed, double) and its bits.
void expectSameDocument(const json& quick, const json& expected, const std::string& text) {
  EXPECT_EQ(quick, expected) << text;
  EXPECT_EQ(quick.dump(), expected.dump()) << text;  // dump() writes the kinds apart: 1 against 1.0
}

TEST(QuickJsonReader, ReadsEveryShippedFileAsNlohmannDoes) {
  int files = 0;
  for (const auto& e : std::filesystem::recursive_directory_iterator(TW_ASSETS_DIR)) {
    if (e.path().extension() != ".json") continue;
    std::ifstream in(e.path(), std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const auto quick = readJsonQuickly(text);
    ASSERT_TRUE(quick) << e.path();
    expectSameDocument(*quick, nlohmannRead(text), e.path().string());
    ++files;
  }
  EXPECT_GT(files, 50);
}

TEST(QuickJsonReader, ReadsEdgeCasesAsNlohmannDoes) {
  const std::string cases[] = {
      R"({"a": 1, "b": -1, "c": 1.0, "d": 1e2, "e": -0, "f": 0.1, "g": 1E-400, "h": 123456789.123456789})",
      R"([18446744073709551615, 18446744073709551616, -9223372036854775808, -9223372036854775809])",
      R"([4294967295, 4294967296, -2147483649, 2.2250738585072014e-308, 4.9e-324, 1.7976931348623157e308])",
      R"([-0.0, 1E+2, 0e0, 0.30000000000000004, 9007199254740993, 9007199254740993.0, 1e23, 2.5e-5])",
      R"({"k": 1, "k": [2], "": {}})",  // a key given twice keeps its last value
      R"(["\u00e9\u0000x", "\ud83d\ude00", "\"\\\/\b\f\n\r\t", "é😀"])",
      "// a comment\n{ /* inside */ \"a\" : [1, /* between */ 2] // to the end\n}",
      "{\"a\": 1} // at the end, with no newline",
      "// a comment with its line ending of two bytes\r\n[1]\r\n",
      "[1] // and a carriage return, last\r",
      R"("just a string")",
      "  \t\r\n[ ]\n",
      "3",
      "null",
  };
  for (const std::string& text : cases) {
    const auto quick = readJsonQuickly(text);
    ASSERT_TRUE(quick) << text;
    expectSameDocument(*quick, nlohmannRead(text), text);
  }
}

// What nlohmann refuses, or reads otherwise than this reader would, is left to nlohmann.
TEST(QuickJsonReader, LeavesWhatItCannotReadAlikeToNlohmann) {
  const std::string cases[] = {
      "",
      "{\"a\": 1,}",
      "[1 2]",
      "{\"a\": 1} x",
      "{\"a\": 1}\0{",
      std::string("[\"a\0b\"]", 7),
      R"(["\udc00"])",
      R"(["\ud800x"])",
      "[\"\xed\xa0\x80\"]",  // a surrogate written in UTF-8
      "[\"\xc0\xaf\"]",      // an overlong form
      "[\"\xf4\x90\x80\x80\"]",
      "[\"\xe2\x82\"]",
      "[\"tab\there\"]",
      "\xef\xbb\xbf{}",  // a byte-order mark, which nlohmann skips
      "[1e309]",
      "[-1e400]",
      "[01]",
      "[1.]",
      "[.5]",
      "[+1]",
      "[NaN]",
      "/* unterminated",
      "// nlohmann ends a line comment at a carriage return\r 1",
      "// and so reads what follows\r[1]",
      "// here, a number and then another\r 1\n2",
      "{\"a\" /",
  };
  for (const std::string& text : cases) {
    if (readJsonQuickly(text)) {
      // Taken here: it must be read as nlohmann reads it.
      json expected;
      ASSERT_NO_THROW(expected = nlohmannRead(text)) << text;
      expectSameDocument(*readJsonQuickly(text), expected, text);
    }
  }
  EXPECT_FALSE(readJsonQuickly(R"(["\udc00"])"));
  EXPECT_FALSE(readJsonQuickly("[1e309]"));
  EXPECT_FALSE(readJsonQuickly("// x\r 1\n2"));
  EXPECT_FALSE(readJsonQuickly(std::string("{}\0", 3)));
}

// Deep files are left to nlohmann's parser, whichever way their brackets hide in strings and
// comments; content's own depth is read.
TEST(QuickJsonReader, LeavesFilesNestedPastItsDepthToNlohmann) {
  const auto nested = [](int depth, const std::string& inner) {
    return std::string(depth, '[') + inner + std::string(depth, ']');
  };
  EXPECT_TRUE(readJsonQuickly(nested(100, "1")));
  EXPECT_FALSE(readJsonQuickly(nested(200000, "")));
  // Brackets in strings and comments are not nesting; a quote in a comment opens no string.
  EXPECT_TRUE(readJsonQuickly(nested(100, "\"" + std::string(1000, '[') + "\"")));
  EXPECT_TRUE(readJsonQuickly("[/* " + std::string(1000, '[') + " */ 1]"));
  EXPECT_FALSE(readJsonQuickly("[// \"\n" + nested(1000, "") + ", \"\"]"));
  EXPECT_FALSE(readJsonQuickly("[\"\\\"\", " + nested(1000, "") + "]"));  // an escaped quote ends no string
}

}  // namespace
}  // namespace tw
