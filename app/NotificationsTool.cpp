#include "app/NotificationsTool.hpp"

#include "platform/notifications/SqliteNotifications.hpp"

namespace tw {

std::vector<std::vector<std::string>> notificationRows(const std::filesystem::path& file) {
  std::vector<std::vector<std::string>> rows;
  for (const PendingNotification& n : SqliteNotifications::readFile(file)) rows.push_back({n.due, n.title, n.body});
  return rows;
}

}  // namespace tw
