#pragma once
// The designer-data types of the spells: the spell data assets.

namespace Engine::Assets {
class AssetTypes;
class ComponentTypes;
}  // namespace Engine::Assets

namespace Spells {

void RegisterSpellsContent(Engine::Assets::AssetTypes& assets, Engine::Assets::ComponentTypes& components);

}  // namespace Spells
