#pragma once
// The designer-data types of the hands: the hand configurations, the hand controllers, aim boxes,
// touch regions and powers the rig's hand entries are made of.

#include "game/frame/ContentRegistration.h"

namespace Hands {

void RegisterHandsContent(Engine::Assets::AssetTypes& assets, Engine::Assets::ComponentTypes& components);

}  // namespace Hands
