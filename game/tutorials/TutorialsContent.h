#pragma once
// The designer-data types of the tutorials: the components on the game screen that teach a power.

#include "game/frame/ContentRegistration.h"

namespace Tutorials {

void RegisterTutorialsContent(Engine::Assets::AssetTypes& assets, Engine::Assets::ComponentTypes& components);

}  // namespace Tutorials
