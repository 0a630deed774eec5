#include "engine/content/QuickJsonReader.hpp"

// Whitespace skipped sixteen bytes at a time where the processor has SSE2 (every x86-64).
#if defined(__SSE2__) && !defined(RAPIDJSON_SSE2)
#define RAPIDJSON_SSE2
#endif
#include <rapidjson/reader.h>

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>

namespace tw {

namespace {

using nlohmann::json;

// RapidJSON's events into an nlohmann document. Numbers come as their text and are converted as
// nlohmann's lexer converts them, so that every value reads the same as before.
class DocumentBuilder final : public rapidjson::BaseReaderHandler<rapidjson::UTF8<>, DocumentBuilder> {
 public:
  bool Null() { return put(json(nullptr)); }
  bool Bool(bool b) { return put(json(b)); }
  bool RawNumber(const char* s, rapidjson::SizeType n, bool) {
    std::optional<json> v = number(std::string(s, n));
    return v && put(std::move(*v));
  }
  bool String(const char* s, rapidjson::SizeType n, bool) {
    const std::string_view text(s, n);
    return !holdsSurrogate(text) && put(json(std::string(text)));
  }
  bool Key(const char* s, rapidjson::SizeType n, bool) {
    const std::string_view text(s, n);
    if (holdsSurrogate(text)) return false;
    // A key given twice keeps its last value, as in nlohmann's documents.
    key_ = &(*stack_.back())[std::string(text)];
    return true;
  }
  bool StartObject() { return open(json::object()); }
  bool EndObject(rapidjson::SizeType) { return close(); }
  bool StartArray() { return open(json::array()); }
  bool EndArray(rapidjson::SizeType) { return close(); }

  json& document() { return root_; }

 private:
  // RapidJSON writes an escaped lone surrogate (\udc00) as if it were a character, which
  // nlohmann refuses; in UTF-8 that is ED A0..BF, which no valid text holds.
  static bool holdsSurrogate(std::string_view s) {
    for (std::size_t i = s.find('\xED'); i != std::string_view::npos; i = s.find('\xED', i + 1))
      if (i + 1 < s.size() && static_cast<unsigned char>(s[i + 1]) >= 0xA0) return true;
    return false;
  }

  // Whole numbers without a sign unsigned, with one signed, both as doubles when they do not fit;
  // a number that is not finite even as a double is left to nlohmann's parser, which refuses it.
  static std::optional<json> number(const std::string& token) {
    const bool whole = token.find_first_of(".eE") == std::string::npos;
    char* end = nullptr;
    errno = 0;
    if (whole && token[0] != '-') {
      const unsigned long long u = std::strtoull(token.c_str(), &end, 10);
      if (errno == 0) return json(static_cast<std::uint64_t>(u));
    } else if (whole) {
      const long long i = std::strtoll(token.c_str(), &end, 10);
      if (errno == 0) return json(static_cast<std::int64_t>(i));
    }
    const double d = std::strtod(token.c_str(), &end);
    if (!std::isfinite(d)) return std::nullopt;
    return json(d);
  }

  bool put(json v) {
    if (stack_.empty()) {
      root_ = std::move(v);
    } else if (stack_.back()->is_array()) {
      stack_.back()->push_back(std::move(v));
    } else {
      *key_ = std::move(v);
    }
    return true;
  }

  bool open(json empty) {
    json* at = nullptr;
    if (stack_.empty()) {
      root_ = std::move(empty);
      at = &root_;
    } else if (stack_.back()->is_array()) {
      stack_.back()->push_back(std::move(empty));
      at = &stack_.back()->back();
    } else {
      *key_ = std::move(empty);
      at = key_;
    }
    stack_.push_back(at);
    return true;
  }

  bool close() {
    stack_.pop_back();
    return true;
  }

  json root_;
  std::vector<json*> stack_;  // the open objects and arrays, innermost last
  json* key_ = nullptr;       // where the value of the object's last key goes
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

}  // namespace

std::optional<nlohmann::json> readJsonQuickly(const std::string& text) {
  // The reader stops at a NUL byte as at the end of the text; nlohmann reads on and refuses it.
  if (text.find('\0') != std::string::npos || !validUtf8(text)) return std::nullopt;
  // Iterative: a file nested without end costs heap, not stack.
  constexpr unsigned kFlags =
      rapidjson::kParseIterativeFlag | rapidjson::kParseCommentsFlag | rapidjson::kParseNumbersAsStringsFlag;
  DocumentBuilder builder;
  rapidjson::Reader reader;
  rapidjson::StringStream in(text.c_str());
  if (reader.Parse<kFlags>(in, builder).IsError()) return std::nullopt;
  return std::move(builder.document());
}

}  // namespace tw
