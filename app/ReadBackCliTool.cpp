#include "app/ReadBackCliTool.hpp"

#include <CLI/CLI.hpp>

#include "app/RunOptions.hpp"

namespace tw {

void ReadBackCliTool::define(CLI::App& command) { command.add_option("--data-dir", dataDir_, "Data directory"); }

int ReadBackCliTool::run(std::ostream& out, std::ostream& err) {
  return print_(dataDir_.empty() ? defaultDataDir().string() : dataDir_, out, err);
}

}  // namespace tw
