// Platform interface: local notifications. A platform provides a LocalNotifications that cancels
// every pending notification when initialised, schedules one a delay from now on the world's local
// clock, and lists the pending ones. Here SqliteNotifications, DIR/notifications.sqlite.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace tw {

class World;

// A scheduled notification as kept: when it is due (local time), what it says, and what the app
// receives when it is opened from it.
struct PendingNotification {
  std::string due;  // YYYY-MM-DDTHH:MM:SS
  std::string title;
  std::string body;
  std::string smallIcon;
  std::string largeIcon;
  std::string customData;
};

// The local-notification package as the app uses it.
class LocalNotifications {
 public:
  virtual ~LocalNotifications() = default;
  // This form of initialisation cancels every pending notification.
  virtual void initialize() = 0;
  // One notification `delaySeconds` from now (the world's local clock).
  virtual void schedule(const std::string& title, const std::string& body, double delaySeconds,
                        const std::string& smallIcon, const std::string& largeIcon, const std::string& customData) = 0;
  [[nodiscard]] virtual std::vector<PendingNotification> pending() const = 0;
};

// The world's notifications, as the app installed them (records in DIR/notifications.sqlite).
LocalNotifications& notificationsOf(World& world);
void installNotifications(World& world, std::unique_ptr<LocalNotifications> notifications);

}  // namespace tw
