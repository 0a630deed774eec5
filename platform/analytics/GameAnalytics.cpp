/*
 * Turns the ad and progression enums into the lower-case words that become event fields, and
 * passes a world's GameAnalytics in and out of WorldService. The words end up in recorded events,
 * so changing one makes new events differ from those already stored.
 */
#include "platform/analytics/GameAnalytics.hpp"

#include "engine/core/WorldService.hpp"

namespace tw {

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
  // Reached only by a value outside the enumerators. With no default case, a compiler's switch
  // warning can point out an enumerator added later.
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
  return WorldService<GameAnalytics>::of(world, "analytics (installAnalytics)");
}

void installAnalytics(World& world, std::unique_ptr<GameAnalytics> analytics) {
  WorldService<GameAnalytics>::install(world, std::move(analytics));
}

}  // namespace tw
