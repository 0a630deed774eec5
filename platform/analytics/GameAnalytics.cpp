#include "platform/analytics/GameAnalytics.hpp"

#include "engine/core/World.hpp"
#include "platform/analytics/SqliteAnalytics.hpp"

namespace tw {

namespace {
class AnalyticsModule final : public WorldModule {
 public:
  std::unique_ptr<GameAnalytics> service;
};
}  // namespace

const char* adActionName(AdAction a) {
  switch (a) {
    case AdAction::Clicked:
      return "clicked";
    case AdAction::Show:
      return "show";
    case AdAction::FailedShow:
      return "failed_show";
    case AdAction::RewardReceived:
      return "reward_received";
  }
  return "";
}

const char* adTypeName(AdType t) {
  switch (t) {
    case AdType::RewardedVideo:
      return "rewarded_video";
    case AdType::Interstitial:
      return "interstitial";
    case AdType::Banner:
      return "banner";
  }
  return "";
}

const char* progressionStatusName(ProgressionStatus s) {
  switch (s) {
    case ProgressionStatus::Start:
      return "start";
    case ProgressionStatus::Complete:
      return "complete";
    case ProgressionStatus::Fail:
      return "fail";
  }
  return "";
}

GameAnalytics& analyticsOf(World& world) {
  auto* m = world.module<AnalyticsModule>();
  if (!m) m = &world.addModule<AnalyticsModule>();
  if (!m->service) {
    const auto& dir = world.application().persistentDataPath;
    m->service =
        std::make_unique<SqliteAnalytics>(world, dir.empty() ? std::filesystem::path() : dir / "analytics.sqlite");
  }
  return *m->service;
}

void installAnalytics(World& world, std::unique_ptr<GameAnalytics> analytics) {
  auto* m = world.module<AnalyticsModule>();
  if (!m) m = &world.addModule<AnalyticsModule>();
  m->service = std::move(analytics);
}

}  // namespace tw
