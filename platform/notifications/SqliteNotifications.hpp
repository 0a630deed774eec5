#pragma once

#include <filesystem>

#include "platform/notifications/LocalNotifications.hpp"

struct sqlite3;

namespace tw {

// Keeps scheduled notifications in an SQLite file of the data directory.
class SqliteNotifications final : public LocalNotifications {
 public:
  static constexpr const char* kFileName = "notifications.sqlite";  // in the data directory

  // An empty path keeps them in memory; a file that cannot be opened gets one line and memory.
  SqliteNotifications(World& world, const std::filesystem::path& file);
  ~SqliteNotifications() override;
  SqliteNotifications(const SqliteNotifications&) = delete;
  SqliteNotifications& operator=(const SqliteNotifications&) = delete;

  // The pending notifications of a file, soonest first (the command-line tool). Throws on a bad file.
  static std::vector<PendingNotification> readFile(const std::filesystem::path& file);

  void initialize() override;
  void schedule(const std::string& title, const std::string& body, double delaySeconds, const std::string& smallIcon,
                const std::string& largeIcon, const std::string& customData) override;
  [[nodiscard]] std::vector<PendingNotification> pending() const override;

 private:
  World* world_;
  sqlite3* db_ = nullptr;
};

}  // namespace tw
