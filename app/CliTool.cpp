#include "app/CliTool.hpp"

#include "app/PrefsCliTool.hpp"

namespace tw {

std::vector<std::unique_ptr<CliTool>> makeCliTools() {
  std::vector<std::unique_ptr<CliTool>> tools;
  tools.push_back(std::make_unique<PrefsCliTool>());
  return tools;
}

}  // namespace tw
