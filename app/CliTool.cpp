/*
 * Makes the list of command line tools. The two read-back tools are one class given different
 * values: the subcommand's name, its help text, the record file's name and the function that turns
 * that file into rows. Another record of this kind therefore needs one more entry here and no new
 * class.
 */
#include "app/CliTool.hpp"

#include "app/AnalyticsTool.hpp"
#include "app/NotificationsTool.hpp"
#include "app/PrefsCliTool.hpp"
#include "app/ReadBackCliTool.hpp"
#include "platform/analytics/SqliteAnalytics.hpp"
#include "platform/notifications/SqliteNotifications.hpp"

namespace tw {

std::vector<std::unique_ptr<CliTool>> makeCliTools() {
  std::vector<std::unique_ptr<CliTool>> tools;
  tools.push_back(std::make_unique<PrefsCliTool>());
  tools.push_back(std::make_unique<ReadBackCliTool>("analytics",
                                                    "Print the analytics events of a data directory, oldest first",
                                                    SqliteAnalytics::kFileName, &analyticsRows));
  tools.push_back(std::make_unique<ReadBackCliTool>("notifications",
                                                    "Print the pending notifications of a data directory",
                                                    SqliteNotifications::kFileName, &notificationRows));
  return tools;
}

}  // namespace tw
