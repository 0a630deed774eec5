#include "engine/content/QuickJsonReader.hpp"

// Without RAPIDJSON_SSE2: its string and whitespace scans load whole aligned blocks, up to 15
// bytes past the end of the text.
#include <rapidjson/reader.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string_view>
#include <system_error>
#include <vector>

namespace tw {

namespace {

using nlohmann::json;

// Nesting the reader takes (arrays and objects within each other): eight times the deepest
// shipped file's, and a few tens of kilobytes of stack where a thread has little.
constexpr int kMaxDepth = 128;

// RapidJSON's events into an nlohmann document. Numbers come as their text and are converted as
// nlohmann's lexer converts them, so that every value reads the same as before. An array's items
// wait on one list until it closes and are then moved into it at once: one allocation an array
// rather than one each time it grows.
class DocumentBuilder final : public rapidjson::BaseReaderHandler<rapidjson::UTF8<>, DocumentBuilder> {
 public:
  bool Null() { return put(json(nullptr)); }
  bool Bool(bool b) { return put(json(b)); }
  bool RawNumber(const char* s, rapidjson::SizeType n, bool) {
    std::optional<json> v = number(std::string_view(s, n));
    return v && put(std::move(*v));
  }
  bool String(const char* s, rapidjson::SizeType n, bool) {
    const std::string_view text(s, n);
    return !holdsSurrogate(text) && put(json(std::string(text)));
  }
  bool Key(const char* s, rapidjson::SizeType n, bool) {
    const std::string_view text(s, n);
    if (holdsSurrogate(text)) return false;
    open_.back().key.assign(text);
    return true;
  }
  bool StartObject() {
    open_.push_back({json::object(), 0, {}});
    return true;
  }
  bool EndObject(rapidjson::SizeType) {
    json done = std::move(open_.back().value);
    open_.pop_back();
    return put(std::move(done));
  }
  bool StartArray() {
    open_.push_back({json(), items_.size(), {}});
    return true;
  }
  bool EndArray(rapidjson::SizeType) {
    const auto first = items_.begin() + static_cast<std::ptrdiff_t>(open_.back().firstItem);
    json done(json::array_t(std::make_move_iterator(first), std::make_move_iterator(items_.end())));
    items_.erase(first, items_.end());
    open_.pop_back();
    return put(std::move(done));
  }

  json& document() { return root_; }

 private:
  struct Open {
    json value;             // an object, filled as its members come; null for an array
    std::size_t firstItem;  // an array's first item on items_
    std::string key;        // an object's member being read
  };

  // RapidJSON writes an escaped lone surrogate (\udc00) as if it were a character, which
  // nlohmann refuses; in UTF-8 that is ED A0..BF, which no valid text holds.
  static bool holdsSurrogate(std::string_view s) {
    for (std::size_t i = s.find('\xED'); i != std::string_view::npos; i = s.find('\xED', i + 1))
      if (i + 1 < s.size() && static_cast<unsigned char>(s[i + 1]) >= 0xA0) return true;
    return false;
  }

  // Whole numbers without a sign unsigned, with one signed, both as doubles when they do not fit;
  // a number that is not finite even as a double is left to nlohmann's parser, which refuses it.
  // from_chars rounds as strtod does (both exactly); strtod still reads what from_chars calls out
  // of range (a number that underflows to zero, as nlohmann keeps it).
  static std::optional<json> number(std::string_view token) {
    const char* const begin = token.data();
    const char* const end = begin + token.size();
    if (token.find_first_of(".eE") == std::string_view::npos) {
      if (token[0] != '-') {
        std::uint64_t u = 0;
        if (std::from_chars(begin, end, u).ec == std::errc{}) return json(u);
      } else {
        std::int64_t i = 0;
        if (std::from_chars(begin, end, i).ec == std::errc{}) return json(i);
      }
    }
    double d = 0;
#if defined(__cpp_lib_to_chars)
    if (std::from_chars(begin, end, d).ec != std::errc{}) d = std::strtod(std::string(token).c_str(), nullptr);
#else  // a standard library without from_chars for doubles (the browser's)
    d = std::strtod(std::string(token).c_str(), nullptr);
#endif
    if (!std::isfinite(d)) return std::nullopt;
    return json(d);
  }

  // A finished value into what holds it: the array or object open around it, else the document.
  bool put(json v) {
    if (open_.empty()) {
      root_ = std::move(v);
    } else if (open_.back().value.is_null()) {
      items_.push_back(std::move(v));
    } else {
      // A key given twice keeps its last value, as in nlohmann's documents.
      open_.back().value[std::move(open_.back().key)] = std::move(v);
    }
    return true;
  }

  json root_;
  std::vector<Open> open_;   // the objects and arrays being read, innermost last
  std::vector<json> items_;  // the items of the open arrays, in order
};

// Whether the text is UTF-8 as RFC 3629 has it: no overlong forms, no surrogates, nothing past
// U+10FFFF. Checked here over the whole text at once, runs of ASCII eight bytes at a time, rather
// than by the reader character by character.
bool validUtf8(std::string_view s) {
  const auto* p = reinterpret_cast<const unsigned char*>(s.data());
  const unsigned char* const end = p + s.size();
  while (p < end) {
    if (end - p >= 8) {
      std::uint64_t word = 0;
      std::memcpy(&word, p, 8);
      if ((word & 0x8080808080808080ULL) == 0) {
        p += 8;
        continue;
      }
    }
    const unsigned char c = *p;
    if (c < 0x80) {
      ++p;
      continue;
    }
    // The length of the sequence and the range its second byte may take.
    int tail = 0;
    unsigned char lo = 0x80, hi = 0xBF;
    if (c >= 0xC2 && c <= 0xDF) {
      tail = 1;
    } else if (c >= 0xE0 && c <= 0xEF) {
      tail = 2;
      if (c == 0xE0) lo = 0xA0;
      if (c == 0xED) hi = 0x9F;
    } else if (c >= 0xF0 && c <= 0xF4) {
      tail = 3;
      if (c == 0xF0) lo = 0x90;
      if (c == 0xF4) hi = 0x8F;
    } else {
      return false;
    }
    if (end - p <= tail || p[1] < lo || p[1] > hi) return false;
    for (int i = 2; i <= tail; ++i)
      if ((p[i] & 0xC0) != 0x80) return false;
    p += tail + 1;
  }
  return true;
}

// Whether the reader finds the text's strings, comments and nesting where nlohmann's parser
// does, with no value deeper than kMaxDepth arrays and objects. Strings and comments are skipped
// as the reader skips them, so it never goes deeper than this finds (after its first error it
// stops). nlohmann ends a line comment at a carriage return too, the reader only at a newline:
// a text with one inside a line comment is left to nlohmann.
bool readAlike(std::string_view s) {
  int depth = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const char c = s[i];
    if (c == '"') {
      for (++i; i < s.size() && s[i] != '"'; ++i) i += s[i] == '\\' ? 1 : 0;
    } else if (c == '/' && i + 1 < s.size() && s[i + 1] == '/') {
      const std::size_t end = std::min(s.find('\n', i), s.size());
      const std::size_t cr = s.substr(i, end - i).find('\r');
      // Past the \r of a \r\n, or the text's last byte, both read the same.
      if (cr != std::string_view::npos && i + cr + 1 < end) return false;
      i = end;
    } else if (c == '/' && i + 1 < s.size() && s[i + 1] == '*') {
      const std::size_t end = s.find("*/", i + 2);
      i = end == std::string_view::npos ? s.size() : end + 1;
    } else if (c == '[' || c == '{') {
      if (++depth > kMaxDepth) return false;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return true;
}

}  // namespace

std::optional<nlohmann::json> readJsonQuickly(const std::string& text) {
  // The reader stops at a NUL byte as at the end of the text; nlohmann reads on and refuses it.
  if (text.find('\0') != std::string::npos || !validUtf8(text)) return std::nullopt;
  // The reader recurses, a few hundred bytes of stack a level: deeper files go to nlohmann's
  // parser, which does not. Its iterative mode keeps a stack of its own that does arithmetic on a
  // null pointer at its first push (RapidJSON 1.1.0), and so does any mode that copies strings
  // out: in place, in a copy of the text, it needs no stack at all.
  if (!readAlike(text)) return std::nullopt;
  constexpr unsigned kFlags =
      rapidjson::kParseInsituFlag | rapidjson::kParseCommentsFlag | rapidjson::kParseNumbersAsStringsFlag;
  std::string copy = text;
  DocumentBuilder builder;
  rapidjson::Reader reader;
  rapidjson::InsituStringStream in(copy.data());
  if (reader.Parse<kFlags>(in, builder).IsError()) return std::nullopt;
  return std::move(builder.document());
}

}  // namespace tw
