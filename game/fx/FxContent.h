#pragma once
// The designer-data types of the effects: sounds and ambient sound sets, particle and beam effects,
// line drawers, the loop sound player and the tweeners.

#include "game/frame/ContentRegistration.h"

namespace FX {

void RegisterFxContent(Engine::Assets::AssetTypes& assets, Engine::Assets::ComponentTypes& components);

}  // namespace FX
