#include "game/spells/SpellsContent.h"

#include "engine/assets/AssetDatabase.h"
#include "game/spells/SpellDataBase.h"

namespace Spells {

void RegisterSpellsContent(Engine::Assets::AssetTypes& assets, Engine::Assets::ComponentTypes&) {
    assets.Register<SpellDataBase>("SpellDataBase");
}

}  // namespace Spells
