#pragma once
// The designer-data types of the profile: the game settings and their asset, and the skins.

#include "game/frame/ContentRegistration.h"

namespace Profile {

void RegisterProfileContent(Engine::Assets::AssetTypes& assets, Engine::Assets::ComponentTypes& components);

}  // namespace Profile
