/*
 * Parses the command line and runs one thing, a tool, the headless run or the window, whose status
 * becomes the exit status.
 */
#include <iostream>

#include "app/AnalyticsTool.hpp"
#include "app/HeadlessRunner.hpp"
#include "app/NotificationsTool.hpp"
#include "app/PrefsTool.hpp"
#include "app/RunOptions.hpp"
#include "app/WindowRunner.hpp"

int main(int argc, char** argv) {
  tw::RunOptions options;
  if (auto status = tw::parseRunOptions(argc, argv, options)) return *status;
  // The tools come before the run modes, so a tool option wins even with headless set.
  if (options.prefsTool) return tw::runPrefsTool(options.dataDir, options.prefsArgs, std::cout, std::cerr);
  if (options.analyticsTool) return tw::runAnalyticsTool(options.dataDir.string());
  if (options.notificationsTool) return tw::runNotificationsTool(options.dataDir.string());
  return options.headless ? tw::runHeadless(options) : tw::runWindow(options);
}
