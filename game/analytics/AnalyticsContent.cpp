/*
 * Makes the tracker and a sender available as component types for designer data; it adds no asset
 * types.
 */
#include "game/analytics/AnalyticsContent.h"

#include "engine/assets/Template.h"
#include "game/analytics/AnalyticsTracker.h"
#include "game/analytics/GameAnalyticsIntegration.h"

namespace Analytics {

void RegisterAnalyticsContent(Engine::Assets::AssetTypes&, Engine::Assets::ComponentTypes& components) {
    components.Register<AnalyticsTracker>();
    components.Register<GameAnalyticsIntegration>();
}

}  // namespace Analytics
