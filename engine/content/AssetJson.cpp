#include "engine/content/AssetJson.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <string_view>

#include "engine/content/QuickJsonReader.hpp"

namespace tw {

namespace {

// A number token that does not fit a double (1e309) is written as the largest double instead, a
// value too large for any field of ours: the field that holds it then refuses it by name, where
// the JSON library would only have said that parsing failed.
std::string capOverflowingNumbers(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  std::size_t i = 0;
  const std::size_t n = text.size();
  while (i < n) {
    const char c = text[i];
    if (c == '"') {
      const std::size_t start = i++;
      while (i < n && text[i] != '"') i += text[i] == '\\' ? 2 : 1;
      i = std::min(i + 1, n);
      out.append(text, start, i - start);
    } else if (c == '/' && i + 1 < n && (text[i + 1] == '/' || text[i + 1] == '*')) {
      const std::size_t start = i;
      const std::size_t end = text[i + 1] == '/' ? text.find('\n', i) : text.find("*/", i + 2);
      i = end == std::string::npos ? n : end + (text[i + 1] == '/' ? 0 : 2);
      out.append(text, start, i - start);
    } else if (c == '-' || (c >= '0' && c <= '9')) {
      const std::size_t start = i++;
      while (i < n && (std::isdigit(static_cast<unsigned char>(text[i])) || text[i] == '.' || text[i] == 'e' ||
                       text[i] == 'E' || text[i] == '+' || text[i] == '-'))
        ++i;
      const std::string token = text.substr(start, i - start);
      errno = 0;
      const double v = std::strtod(token.c_str(), nullptr);
      if (std::isinf(v))
        out += v < 0 ? "-1.7976931348623157e308" : "1.7976931348623157e308";
      else
        out += token;
    } else {
      out += c;
      ++i;
    }
  }
  return out;
}

// The file's bytes into `text`, false when it cannot be opened. A regular file is read at once: its
// size from the descriptor, and a read of a byte more, which comes back short at its end (a start
// reads some thirty content files, and stdio's reads of 16 KB until one returned nothing were two
// or three system calls a file more). A read that fails part way leaves the text short, which the
// parser refuses; so does a folder, which opens but cannot be read.
bool readWholeFile(const std::filesystem::path& file, std::string& text) {
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st {};
  const bool regular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  constexpr std::size_t kPiece = 16384;
  std::size_t want = regular ? static_cast<std::size_t>(st.st_size) + 1 : kPiece;
  std::size_t have = 0;
  for (;;) {
    text.resize(have + want);
    const ssize_t n = ::read(fd, text.data() + have, want);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    have += static_cast<std::size_t>(n);
    if (regular && static_cast<std::size_t>(n) < want) break;
    want = kPiece;
  }
  text.resize(have);
  ::close(fd);
  return true;
}

}  // namespace

std::string jsonParseErrorText(const std::filesystem::path& file, const nlohmann::json::exception& e) {
  // "[json.exception.parse_error.101] parse error at line 3, column 7: what was wrong". Taken
  // apart by hand: the message quotes the bad token, which may be as long as the file.
  std::string what = e.what();
  if (const auto close = what.find("] "); what.rfind("[json.exception.", 0) == 0 && close != std::string::npos)
    what.erase(0, close + 2);
  static constexpr std::string_view kAt = "parse error at line ";
  static constexpr std::string_view kColumn = ", column ";
  if (what.rfind(kAt, 0) == 0) {
    const std::size_t lineEnd = what.find_first_not_of("0123456789", kAt.size());
    if (lineEnd != std::string::npos && lineEnd > kAt.size() && what.compare(lineEnd, kColumn.size(), kColumn) == 0) {
      const std::size_t colStart = lineEnd + kColumn.size();
      const std::size_t colEnd = what.find_first_not_of("0123456789", colStart);
      if (colEnd != std::string::npos && colEnd > colStart && what.compare(colEnd, 2, ": ") == 0)
        return file.string() + ":" + what.substr(kAt.size(), lineEnd - kAt.size()) + ":" +
               what.substr(colStart, colEnd - colStart) + ": not valid JSON: " + what.substr(colEnd + 2);
    }
  }
  return file.string() + ": not valid JSON: " + what;
}

nlohmann::json parseJsonContent(const std::string& text, const std::filesystem::path& file) {
  if (std::optional<nlohmann::json> quick = readJsonQuickly(text)) return std::move(*quick);
  try {
    try {
      return nlohmann::json::parse(text, nullptr, true, /*ignore_comments=*/true);
    } catch (const nlohmann::json::out_of_range&) {
      return nlohmann::json::parse(capOverflowingNumbers(text), nullptr, true, /*ignore_comments=*/true);
    }
  } catch (const nlohmann::json::exception& e) {
    throw ContentError(jsonParseErrorText(file, e));
  }
}

nlohmann::json readJsonAsset(const std::filesystem::path& file) {
  std::string text;
  if (!readWholeFile(file, text)) throw ContentError(file.string(), "", "", "a readable file; it cannot be opened");
  return parseJsonContent(text, file);
}

}  // namespace tw
