#pragma once
// The designer-data types of the level props: crates, hydrants, electricity towers, death zones.

#include "game/frame/ContentRegistration.h"

namespace Envirnoment {

void RegisterEnvironmentContent(Engine::Assets::AssetTypes& assets,
                                Engine::Assets::ComponentTypes& components);

}  // namespace Envirnoment
