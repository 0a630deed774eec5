#pragma once

#include <string>

#include "app/CliTool.hpp"
#include "app/DataDirOption.hpp"
#include "app/PrefsTool.hpp"

namespace tw {

// `tintwhirl prefs [--data-dir DIR] list | get KEY | set KEY int|float|string VALUE | delete KEY`:
// CLI11 reads the command and its typed value into a PrefsRequest, which runPrefsTool runs.
class PrefsCliTool final : public CliTool {
 public:
  [[nodiscard]] const char* name() const override { return "prefs"; }
  [[nodiscard]] const char* description() const override {
    return "Read and edit the persisted store of a data directory";
  }
  void define(CLI::App& command) override;
  int run(std::ostream& out, std::ostream& err) override;

 private:
  void defineSet(CLI::App& command);

  DataDirOption dataDir_;
  PrefsRequest request_;
  std::string type_;  // set: "int", "float" or "string", as CLI11 checked it
};

}  // namespace tw
