// Platform interface: game analytics. A platform provides a GameAnalytics that records progression,
// ad and design events with the game and wall time they were sent at, keeps named timers of real
// time and the build string, and lists its events. Here SqliteAnalytics, DIR/analytics.sqlite.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tw {

class World;

enum class AdAction { Clicked, Show, FailedShow, RewardReceived };
enum class AdType { RewardedVideo, Interstitial, Banner };
enum class ProgressionStatus { Start, Complete, Fail };

// One recorded event, as stored: the game time and the local wall time it was sent at, its kind
// ("ad", "progression" or "design") and its fields in order.
struct AnalyticsEvent {
  double gameTime = 0.0;
  std::string wallTime;  // YYYY-MM-DDTHH:MM:SS
  std::string kind;
  std::vector<std::string> fields;
};

// The game-analytics SDK as the app uses it: events, named timers and the build string.
class GameAnalytics {
 public:
  virtual ~GameAnalytics() = default;
  virtual void initialize() = 0;
  virtual void configureBuild(const std::string& build) = 0;
  [[nodiscard]] virtual const std::string& build() const = 0;
  virtual void addProgressionEvent(ProgressionStatus status, const std::string& progression1,
                                   const std::string& progression2) = 0;
  // `durationMs` only for the show event of a rewarded video that was timed.
  virtual void addAdEvent(AdAction action, AdType type, const std::string& network, const std::string& placement,
                          std::optional<std::int64_t> durationMs = std::nullopt) = 0;
  virtual void addDesignEvent(const std::string& eventId) = 0;
  // Named timers of real time; stop returns the elapsed milliseconds (0 for an unknown name).
  virtual void startTimer(const std::string& name) = 0;
  virtual void pauseTimer(const std::string& name) = 0;
  virtual void resumeTimer(const std::string& name) = 0;
  virtual std::int64_t stopTimer(const std::string& name) = 0;
  [[nodiscard]] virtual bool isTimerRunning(const std::string& name) const = 0;
  // Impression-level revenue reports of the ad SDK feed the analytics.
  virtual void subscribeAdImpressions() = 0;
  [[nodiscard]] virtual bool subscribedToAdImpressions() const = 0;
  // Every event recorded so far, oldest first.
  [[nodiscard]] virtual std::vector<AnalyticsEvent> events() const = 0;
};

const char* adActionName(AdAction a);
const char* adTypeName(AdType t);
const char* progressionStatusName(ProgressionStatus s);

// The world's analytics, as the app installed it (the SQLite recorder of DIR/analytics.sqlite).
GameAnalytics& analyticsOf(World& world);
void installAnalytics(World& world, std::unique_ptr<GameAnalytics> analytics);

}  // namespace tw
