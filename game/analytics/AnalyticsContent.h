#pragma once
// The designer-data types of analytics: the tracker and its senders.

#include "game/frame/ContentRegistration.h"

namespace Analytics {

void RegisterAnalyticsContent(Engine::Assets::AssetTypes& assets, Engine::Assets::ComponentTypes& components);

}  // namespace Analytics
