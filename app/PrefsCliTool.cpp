#include "app/PrefsCliTool.hpp"

#include <CLI/CLI.hpp>

#include "app/PrefsTool.hpp"
#include "app/RunOptions.hpp"

namespace tw {

void PrefsCliTool::define(CLI::App& command) {
  command.add_option("--data-dir", dataDir_, "Data directory")->each([this](const std::string&) {
    dataDirGiven_ = true;
  });
  command.require_subcommand(1);
  command.fallthrough();  // --data-dir may also follow the command
  CLI::App* list = command.add_subcommand("list", "Print KEY<TAB>TYPE<TAB>VALUE per key, ordered by key");
  list->callback([this] { args_ = {"list"}; });
  CLI::App* get = command.add_subcommand("get", "Print the value of KEY");
  get->add_option("key", key_, "Key")->required();
  get->callback([this] { args_ = {"get", key_}; });
  CLI::App* set = command.add_subcommand("set", "Store VALUE under KEY as int, float or string");
  set->add_option("key", key_, "Key")->required();
  set->add_option("type", type_, "int | float | string")->required();
  set->add_option("value", value_, "Value")->required();
  set->callback([this] { args_ = {"set", key_, type_, value_}; });
  CLI::App* del = command.add_subcommand("delete", "Remove KEY");
  del->add_option("key", key_, "Key")->required();
  del->callback([this] { args_ = {"delete", key_}; });
}

int PrefsCliTool::run(std::ostream& out, std::ostream& err) {
  if (dataDirGiven_ && dataDir_.empty()) {
    err << "prefs: --data-dir: expected a directory, got ''\n";
    return 2;
  }
  const std::filesystem::path dir = dataDir_.empty() ? defaultDataDir() : std::filesystem::path(dataDir_);
  return runPrefsTool(dir, args_, out, err);
}

}  // namespace tw
