#pragma once

#include <filesystem>
#include <map>
#include <string>

#include "platform/analytics/GameAnalytics.hpp"

struct sqlite3;

namespace tw {

// Records every event in an SQLite file with the game time and the wall time of the world it
// serves. Times of timers are the world's real time, so headless runs give the same figures.
class SqliteAnalytics final : public GameAnalytics {
 public:
  static constexpr const char* kFileName = "analytics.sqlite";  // in the data directory

  // An empty path keeps the events in memory. A file that cannot be opened is reported with one
  // line and replaced by memory.
  SqliteAnalytics(World& world, const std::filesystem::path& file);
  ~SqliteAnalytics() override;
  SqliteAnalytics(const SqliteAnalytics&) = delete;
  SqliteAnalytics& operator=(const SqliteAnalytics&) = delete;

  // Reads the events of a file without a world (the command-line tool). Throws on a bad file.
  static std::vector<AnalyticsEvent> readFile(const std::filesystem::path& file);

  void initialize() override;
  void configureBuild(const std::string& build) override { build_ = build; }
  [[nodiscard]] const std::string& build() const override { return build_; }
  void addProgressionEvent(ProgressionStatus status, const std::string& p1, const std::string& p2) override;
  void addAdEvent(AdAction action, AdType type, const std::string& network, const std::string& placement,
                  std::optional<std::int64_t> durationMs = std::nullopt) override;
  void addDesignEvent(const std::string& eventId) override;
  void startTimer(const std::string& name) override;
  void pauseTimer(const std::string& name) override;
  void resumeTimer(const std::string& name) override;
  std::int64_t stopTimer(const std::string& name) override;
  [[nodiscard]] bool isTimerRunning(const std::string& name) const override;
  void subscribeAdImpressions() override { subscribed_ = true; }
  [[nodiscard]] bool subscribedToAdImpressions() const override { return subscribed_; }
  [[nodiscard]] std::vector<AnalyticsEvent> events() const override;

 private:
  struct Timer {
    double accumulated = 0.0;
    double since = 0.0;
    bool running = false;
  };
  void record(const std::string& kind, const std::vector<std::string>& fields);
  [[nodiscard]] double realNow() const;

  World* world_;
  sqlite3* db_ = nullptr;
  std::string build_;
  bool initialized_ = false;
  bool subscribed_ = false;
  bool throughWal_ = false;  // switched at the first event, so a run without events writes nothing
  std::map<std::string, Timer> timers_;
};

}  // namespace tw
