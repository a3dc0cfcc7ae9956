#pragma once
// The designer-data types of the interface: the four screens and the widgets they share.

#include "game/frame/ContentRegistration.h"

namespace UI {

void RegisterUiContent(Engine::Assets::AssetTypes& assets, Engine::Assets::ComponentTypes& components);

}  // namespace UI
