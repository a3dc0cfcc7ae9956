#pragma once
// The designer-data types of the interface: the four screens.

#include "game/frame/ContentRegistration.h"

namespace UI {

void RegisterUiContent(Engine::Assets::AssetTypes& assets, Engine::Assets::ComponentTypes& components);

}  // namespace UI
