#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "app/CliTool.hpp"

namespace tw {

// `tintwhirl prefs [--data-dir DIR] list | get KEY | set KEY int|float|string VALUE | delete KEY`,
// run by runPrefsTool.
class PrefsCliTool final : public CliTool {
 public:
  [[nodiscard]] const char* name() const override { return "prefs"; }
  [[nodiscard]] const char* description() const override {
    return "Read and edit the persisted store of a data directory";
  }
  void define(CLI::App& command) override;
  int run(std::ostream& out, std::ostream& err) override;

 private:
  std::string dataDir_;
  bool dataDirGiven_ = false;
  std::string key_, type_, value_;
  std::vector<std::string> args_;  // the command and its arguments, as runPrefsTool takes them
};

}  // namespace tw
