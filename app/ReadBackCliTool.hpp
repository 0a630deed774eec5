#pragma once

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "app/CliTool.hpp"
#include "app/DataDirOption.hpp"

namespace tw {

// A tool that prints what a file of a data directory holds (`tintwhirl NAME [--data-dir DIR]`),
// one record a line, tab-separated: the analytics events, the pending notifications.
class ReadBackCliTool final : public CliTool {
 public:
  using Rows = std::vector<std::vector<std::string>> (*)(const std::filesystem::path& file);
  ReadBackCliTool(const char* name, const char* description, const char* fileName, Rows rows)
      : name_(name), description_(description), fileName_(fileName), rows_(rows) {}
  [[nodiscard]] const char* name() const override { return name_; }
  [[nodiscard]] const char* description() const override { return description_; }
  void define(CLI::App& command) override;
  int run(std::ostream& out, std::ostream& err) override;

 private:
  const char* name_;
  const char* description_;
  const char* fileName_;
  Rows rows_;
  DataDirOption dataDir_;
};

}  // namespace tw
