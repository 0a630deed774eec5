/*
 * A click sends one progression event, tagged with the application version, to analytics before it
 * asks the platform to open the link.
 */
#include "game/coloring/OpenUrlGame.hpp"

#include "engine/core/Application.hpp"
#include "engine/core/World.hpp"
#include "game/shell/StoreLinks.hpp"
#include "platform/analytics/GameAnalytics.hpp"

namespace tw {

void OpenUrlGame::OnPointerClick(PointerEventData&) {
  analyticsOf(world()).addProgressionEvent(ProgressionStatus::Start, Application::version(), "URL_CLICK");
  Application::OpenURL(StoreLinks::kMoreApps);
}

}  // namespace tw
