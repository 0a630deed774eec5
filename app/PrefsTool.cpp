#include "app/PrefsTool.hpp"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <memory>
#include <optional>
#include <string_view>
#include <system_error>

#include "engine/core/Log.hpp"
#include "engine/prefs/PrefsStore.hpp"
#include "engine/prefs/SqlitePrefsStore.hpp"

namespace tw {

namespace {

namespace fs = std::filesystem;
using Type = PrefsStore::Type;

constexpr const char* kUsage =
    "usage: tintwhirl prefs --data-dir DIR list | get KEY | set KEY int|float|string VALUE | delete KEY";

const char* typeName(Type t) {
  switch (t) {
    case Type::Int:
      return "int";
    case Type::Float:
      return "float";
    case Type::String:
      return "string";
  }
  return "?";
}

std::string valueText(const PrefsStore::Entry& e) {
  switch (e.type) {
    case Type::Int:
      return fmt::format("{}", e.intValue);
    // fmt's default is the shortest text that reads back as the same float.
    case Type::Float:
      return fmt::format("{}", e.floatValue);
    case Type::String:
      return e.stringValue;
  }
  return {};
}

std::string escaped(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (char c : s) {
    switch (c) {
      case '\\':
        out += "\\\\";
        break;
      case '\t':
        out += "\\t";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      default:
        out += c;
    }
  }
  return out;
}

// The whole text must be the number: "7x", " 7" or "" are refused, not read as 7 or 0.
template <typename T>
std::optional<T> parseWhole(std::string_view s) {
  T v{};
  const char* end = s.data() + s.size();
  auto [ptr, ec] = std::from_chars(s.data(), end, v);
  if (s.empty() || ec != std::errc{} || ptr != end) return std::nullopt;
  return v;
}

std::optional<PrefsStore::Entry> parseEntry(const std::string& key, std::string_view type, const std::string& value,
                                            std::string* error) {
  PrefsStore::Entry e;
  e.key = key;
  if (type == "int") {
    auto v = parseWhole<int>(value);
    if (!v) {
      *error = fmt::format("'{}' is not a whole 32-bit integer", value);
      return std::nullopt;
    }
    e.type = Type::Int;
    e.intValue = *v;
  } else if (type == "float") {
    auto v = parseWhole<float>(value);
    if (!v || !std::isfinite(*v)) {
      *error = fmt::format("'{}' is not a finite float", value);
      return std::nullopt;
    }
    e.type = Type::Float;
    e.floatValue = *v;
  } else if (type == "string") {
    e.type = Type::String;
    e.stringValue = value;
  } else {
    *error = fmt::format("unknown type '{}' (int, float or string)", type);
    return std::nullopt;
  }
  return e;
}

// A directory that cannot be looked into, or a file given as the directory, is said so: it must
// not read as an empty store. Otherwise *storeExists says whether it holds a store file.
std::optional<std::string> unusableDataDir(const fs::path& dataDir, bool* storeExists) {
  std::error_code ec;
  const fs::file_status dirStatus = fs::status(dataDir, ec);
  if (ec && ec != std::errc::no_such_file_or_directory)
    return fmt::format("cannot read the data directory '{}': {}", dataDir.string(), ec.message());
  if (fs::exists(dirStatus) && !fs::is_directory(dirStatus))
    return fmt::format("the data directory '{}' is not a directory", dataDir.string());
  const fs::path file = dataDir / SqlitePrefsStore::kFileName;
  const fs::file_status fileStatus = fs::status(file, ec);
  if (ec && ec != std::errc::no_such_file_or_directory)
    return fmt::format("cannot read '{}': {}", file.string(), ec.message());
  *storeExists = fs::exists(fileStatus);
  return std::nullopt;
}

}  // namespace

int runPrefsTool(const fs::path& dataDir, const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  const std::string cmd = args.empty() ? std::string() : args[0];
  const bool known = (cmd == "list" && args.size() == 1) || (cmd == "get" && args.size() == 2) ||
                     (cmd == "set" && args.size() == 4) || (cmd == "delete" && args.size() == 2);
  if (!known) {
    err << (args.empty() ? std::string("prefs: no command; ") : fmt::format("prefs: bad command '{}'; ", cmd)) << kUsage
        << '\n';
    return 2;
  }

  std::optional<PrefsStore::Entry> toSet;
  if (cmd == "set") {
    std::string error;
    toSet = parseEntry(args[1], args[2], args[3], &error);
    if (!toSet) {
      err << "prefs: " << error << '\n';
      return 2;
    }
  }

  bool storeExists = false;
  if (auto why = unusableDataDir(dataDir, &storeExists)) {
    err << "prefs: " << *why << '\n';
    return 2;
  }

  // Reading a data dir that has no store yet must not create one.
  std::unique_ptr<SqlitePrefsStore> sqlStore;
  MemoryPrefsStore empty;
  PrefsStore* store = &empty;
  if (cmd == "set" || storeExists) {
    // The store reports a damaged file through the log; the tool's user should see it too.
    LogCapture capture;
    std::string error;
    sqlStore = SqlitePrefsStore::openFile(dataDir, &error);
    for (const std::string& line : capture.texts(LogLevel::Error)) err << line << '\n';
    if (!sqlStore) {
      err << "prefs: " << error << '\n';
      return 1;
    }
    store = sqlStore.get();
  }

  const std::string& key = args.size() > 1 ? args[1] : cmd;
  if (cmd == "list") {
    for (const auto& e : store->entries())
      out << escaped(e.key) << '\t' << typeName(e.type) << '\t' << escaped(valueText(e)) << '\n';
    return 0;
  }
  if (cmd == "get") {
    auto e = store->get(key);
    if (!e) {
      err << "prefs: no key '" << key << "'\n";
      return 1;
    }
    out << valueText(*e) << '\n';
    return 0;
  }
  if ((cmd == "set" || cmd == "delete") && sqlStore && sqlStore->readOnly()) {
    err << "prefs: cannot " << cmd << " '" << key << "': the store " << sqlStore->path().string() << " is read-only\n";
    return 1;
  }
  if (cmd == "set") {
    store->put(*toSet);
    if (sqlStore->lastWriteFailed()) {
      err << "prefs: could not write '" << key << "'\n";
      return 1;
    }
    return 0;
  }
  // delete
  if (!store->remove(key)) {
    if (sqlStore && sqlStore->lastWriteFailed())
      err << "prefs: could not delete '" << key << "'\n";
    else
      err << "prefs: no key '" << key << "'\n";
    return 1;
  }
  return 0;
}

}  // namespace tw
