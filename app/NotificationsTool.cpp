/*
 * Prints the notifications stored in a data directory as tab-separated lines, returning 2 without
 * the directory, 1 when reading throws and 0 otherwise.
 */
#include "app/NotificationsTool.hpp"

#include <filesystem>
#include <iostream>

#include "platform/notifications/SqliteNotifications.hpp"

namespace tw {

namespace {
// Swaps separators one for one, so a title holding a tab still fills a single column.
std::string cell(std::string s) {
  for (char& c : s)
    if (c == '\t' || c == '\n' || c == '\r') c = ' ';
  return s;
}
}  // namespace

int runNotificationsTool(const std::string& dataDir, std::ostream& out, std::ostream& err) {
  std::error_code ec;
  // With ec a failing check returns false instead of throwing, and ends as a missing directory.
  if (!std::filesystem::is_directory(dataDir, ec)) {
    err << "tintwhirl notifications: no such data directory '" << dataDir << "'\n";
    return 2;
  }
  try {
    for (const PendingNotification& n :
         SqliteNotifications::readFile(std::filesystem::path(dataDir) / "notifications.sqlite"))
      out << cell(n.due) << '\t' << cell(n.title) << '\t' << cell(n.body) << '\n';
  } catch (const std::exception& ex) {
    err << "tintwhirl notifications: cannot read " << dataDir << "/notifications.sqlite: " << ex.what() << "\n";
    return 1;
  }
  return 0;
}

}  // namespace tw
