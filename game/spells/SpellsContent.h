#pragma once
// The designer-data types of the spells: spell data, spell books, gesture patterns (runes) and the
// drawing surface's components.

#include "game/frame/ContentRegistration.h"

namespace Spells {

void RegisterSpellsContent(Engine::Assets::AssetTypes& assets, Engine::Assets::ComponentTypes& components);

}  // namespace Spells
