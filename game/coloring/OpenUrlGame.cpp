#include "game/coloring/OpenUrlGame.hpp"

#include "engine/core/Application.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/World.hpp"
#include "game/shell/StoreLinks.hpp"
#include "platform/analytics/GameAnalytics.hpp"

namespace tw {

void OpenUrlGame::OnPointerClick(PointerEventData&) {
  analyticsOf(world()).addProgressionEvent(ProgressionStatus::Start, Application::version(), "URL_CLICK");
  Debug::Log(std::string("Open URL: ") + StoreLinks::kMoreApps);
}

}  // namespace tw
