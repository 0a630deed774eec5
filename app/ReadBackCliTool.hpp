#pragma once

#include <ostream>
#include <string>

#include "app/CliTool.hpp"

namespace tw {

// A tool that prints what a data directory holds (`tintwhirl NAME [--data-dir DIR]`): the
// analytics events, the pending notifications.
class ReadBackCliTool final : public CliTool {
 public:
  using Print = int (*)(const std::string& dataDir, std::ostream& out, std::ostream& err);
  ReadBackCliTool(const char* name, const char* description, Print print)
      : name_(name), description_(description), print_(print) {}
  [[nodiscard]] const char* name() const override { return name_; }
  [[nodiscard]] const char* description() const override { return description_; }
  void define(CLI::App& command) override;
  int run(std::ostream& out, std::ostream& err) override;

 private:
  const char* name_;
  const char* description_;
  Print print_;
  std::string dataDir_;
};

}  // namespace tw
