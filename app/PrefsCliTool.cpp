#include "app/PrefsCliTool.hpp"

#include <fmt/format.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>
#include <string_view>

#include "engine/prefs/SqlitePrefsStore.hpp"

namespace tw {

namespace {

using Command = PrefsRequest::Command;

constexpr const char* kInt = "a whole 32-bit integer in decimal";
constexpr const char* kFloat = "a finite float";

CLI::ValidationError badValue(const std::string& text, const char* expected) {
  return CLI::ValidationError(fmt::format("prefs set: '{}' is not {}", text, expected),
                              CLI::ExitCodes::ValidationError);
}

template <class T>
T valueAs(const CLI::Option& value, const char* expected) {
  try {
    return value.as<T>();
  } catch (const CLI::ConversionError&) {
    throw badValue(value.as<std::string>(), expected);
  }
}

// CLI11 reads an integer in the base its prefix says and after leading blanks ("010" would be 8,
// "0x10" 16, " 7" 7), and an empty text as 0: an int is given in decimal digits alone, without a
// leading zero; a float starts with no blank.
bool decimal(const std::string& s) {
  const std::string_view digits = std::string_view(s).substr(!s.empty() && s.front() == '-' ? 1 : 0);
  return !digits.empty() && (digits.size() == 1 || digits.front() != '0') &&
         std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// VALUE as TYPE, read by CLI11.
PrefsStore::Entry typedEntry(const std::string& key, const std::string& type, const CLI::Option& value) {
  const auto text = value.as<std::string>();
  PrefsStore::Entry e;
  e.key = key;
  if (type == "string") {
    e.type = PrefsStore::Type::String;
    e.stringValue = text;
  } else if (type == "int") {
    if (!decimal(text)) throw badValue(text, kInt);
    e.type = PrefsStore::Type::Int;
    e.intValue = valueAs<int>(value, kInt);
  } else {
    const bool blankFirst = text.empty() || std::isspace(static_cast<unsigned char>(text.front()));
    const auto v = blankFirst ? 0.0 : valueAs<double>(value, kFloat);
    if (blankFirst || !std::isfinite(v) || std::fabs(v) > std::numeric_limits<float>::max())
      throw badValue(text, kFloat);
    e.type = PrefsStore::Type::Float;
    e.floatValue = static_cast<float>(v);
  }
  return e;
}

}  // namespace

void PrefsCliTool::define(CLI::App& command) {
  dataDir_.addTo(command);
  command.require_subcommand(1);
  command.fallthrough();  // --data-dir may also follow the command
  command.add_subcommand("list", "Print KEY<TAB>TYPE<TAB>VALUE per key, ordered by key")->callback([this] {
    request_.command = Command::List;
  });
  CLI::App* get = command.add_subcommand("get", "Print the value of KEY");
  get->add_option("key", request_.key, "Key")->required();
  get->callback([this] { request_.command = Command::Get; });
  defineSet(command);
  CLI::App* del = command.add_subcommand("delete", "Remove KEY");
  del->add_option("key", request_.key, "Key")->required();
  del->callback([this] { request_.command = Command::Delete; });
}

void PrefsCliTool::defineSet(CLI::App& command) {
  CLI::App* set = command.add_subcommand("set", "Store VALUE under KEY as int, float or string");
  set->add_option("key", request_.key, "Key")->required();
  set->add_option("type", type_, "int | float | string")->required()->check(CLI::IsMember({"int", "float", "string"}));
  CLI::Option* value = set->add_option("value", "Value")->required();
  // Runs once the command line is read, so that a value that is not of its type is a usage error.
  set->callback([this, value] {
    request_.command = Command::Set;
    request_.entry = typedEntry(request_.key, type_, *value);
  });
}

int PrefsCliTool::run(std::ostream& out, std::ostream& err) {
  bool storePresent = false;
  if (auto error = dataDir_.checkForReading(SqlitePrefsStore::kFileName, &storePresent)) {
    err << "prefs: " << *error << '\n';
    return 2;
  }
  return runPrefsTool(dataDir_.dir(), storePresent, request_, out, err);
}

}  // namespace tw
