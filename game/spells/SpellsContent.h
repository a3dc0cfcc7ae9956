#pragma once
// The designer-data types of the spells: the spell data assets.

#include "game/frame/ContentRegistration.h"

namespace Spells {

void RegisterSpellsContent(Engine::Assets::AssetTypes& assets, Engine::Assets::ComponentTypes& components);

}  // namespace Spells
