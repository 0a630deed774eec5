/*
 * Carries out one list, get, set or delete on a prefs store and returns 0 or 1 as exit code.
 * runPrefsTool answers for an absent store itself; otherwise it opens the file and passes the
 * store to list, get or edit. Set and delete share edit because both must first pass the read-only
 * test.
 */
#include "app/PrefsTool.hpp"

#include <fmt/format.h>

#include <memory>
#include <string_view>

#include "engine/core/Log.hpp"
#include "engine/prefs/SqlitePrefsStore.hpp"

namespace tw {

namespace {

namespace fs = std::filesystem;
using Type = PrefsStore::Type;
using Command = PrefsRequest::Command;

const char* typeName(Type t) {
  switch (t) {
    case Type::Int:
      return "int";
    case Type::Float:
      return "float";
    case Type::String:
      return "string";
  }
  // No default label above, so a compiler can warn when a Type is added without a name.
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

// The backslash is escaped as well, which keeps the text reversible: a real tab becomes \t, while
// a backslash followed by the letter t becomes \\t.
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

// The store file, or null with the one line on ERR. The store reports a damaged file through
// the log; the tool's user sees that line too.
std::unique_ptr<SqlitePrefsStore> openStore(const fs::path& dataDir, std::ostream& err) {
  // Has to exist before openFile, whose log lines it collects.
  LogCapture capture;
  std::string error;
  auto store = SqlitePrefsStore::openFile(dataDir, &error);
  // Printed before the null test, so the user also sees what was logged when the store did open.
  for (const std::string& line : capture.texts(LogLevel::Error)) err << line << '\n';
  if (!store) err << "prefs: " << error << '\n';
  return store;
}

int list(const PrefsStore& store, std::ostream& out) {
  for (const auto& e : store.entries())
    out << escaped(e.key) << '\t' << typeName(e.type) << '\t' << escaped(valueText(e)) << '\n';
  return 0;
}

int get(const PrefsStore& store, const std::string& key, std::ostream& out, std::ostream& err) {
  const auto e = store.get(key);
  if (!e) {
    err << "prefs: no key '" << key << "'\n";
    return 1;
  }
  out << valueText(*e) << '\n';
  return 0;
}

int edit(SqlitePrefsStore& store, const PrefsRequest& request, std::ostream& err) {
  const bool set = request.command == Command::Set;
  // A set carries its key inside the entry, a delete in the request itself.
  const std::string& key = set ? request.entry.key : request.key;
  if (store.readOnly()) {
    err << "prefs: cannot " << (set ? "set" : "delete") << " '" << key << "': the store " << store.path().string()
        << " is read-only" << (store.whyReadOnly().empty() ? "" : " (" + store.whyReadOnly() + ")") << '\n';
    return 1;
  }
  if (set) {
    store.put(request.entry);
    // The outcome of put is asked for afterwards, through lastWriteFailed.
    if (!store.lastWriteFailed()) return 0;
    err << "prefs: could not write '" << key << "'\n";
    return 1;
  }
  if (store.remove(key)) return 0;
  // A false from remove has two causes; this tells a failed write from a key that was not there.
  if (store.lastWriteFailed())
    err << "prefs: could not delete '" << key << "'\n";
  else
    err << "prefs: no key '" << key << "'\n";
  return 1;
}

}  // namespace

int runPrefsTool(const fs::path& dataDir, bool storePresent, const PrefsRequest& request, std::ostream& out,
                 std::ostream& err) {
  // Only a set makes a store; with none, there is nothing to list, get or delete.
  if (!storePresent && request.command != Command::Set) {
    // Lets list take its usual path with no entries: no lines and exit code 0, while get and
    // delete return 1.
    const MemoryPrefsStore empty;
    if (request.command == Command::List) return list(empty, out);
    err << "prefs: no key '" << request.key << "'\n";
    return 1;
  }
  const auto store = openStore(dataDir, err);
  if (!store) return 1;
  switch (request.command) {
    case Command::List:
      return list(*store, out);
    case Command::Get:
      return get(*store, request.key, out, err);
    case Command::Set:
    case Command::Delete:
      return edit(*store, request, err);
  }
  return 1;
}

}  // namespace tw
