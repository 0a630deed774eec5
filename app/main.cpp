#include <iostream>

#include "app/CliTool.hpp"
#include "app/HeadlessRunner.hpp"
#include "app/RunOptions.hpp"
#include "app/WindowRunner.hpp"

int main(int argc, char** argv) {
  tw::RunOptions options;
  const auto tools = tw::makeCliTools();
  tw::CliTool* tool = nullptr;
  if (auto status = tw::parseRunOptions(argc, argv, options, tools, &tool)) return *status;
  if (tool) return tool->run(std::cout, std::cerr);
  return options.headless ? tw::runHeadless(options) : tw::runWindow(options);
}
