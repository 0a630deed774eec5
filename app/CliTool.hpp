#pragma once

#include <memory>
#include <ostream>
#include <vector>

namespace CLI {
class App;
}

namespace tw {

// A tool of the executable beside the run itself (`tintwhirl NAME ...`): it declares its arguments
// on its own CLI11 subcommand and runs once the whole command line was parsed. A new tool is a
// subclass added to makeCliTools().
class CliTool {
 public:
  virtual ~CliTool() = default;
  [[nodiscard]] virtual const char* name() const = 0;
  [[nodiscard]] virtual const char* description() const = 0;
  // Declares the tool's options and commands on its subcommand.
  virtual void define(CLI::App& command) = 0;
  // Runs what was parsed; returns the exit status. Errors are one line each on ERR.
  virtual int run(std::ostream& out, std::ostream& err) = 0;
};

// The executable's tools, in the order the help lists them.
std::vector<std::unique_ptr<CliTool>> makeCliTools();

}  // namespace tw
