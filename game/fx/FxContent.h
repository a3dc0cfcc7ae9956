#pragma once
// The designer-data types of the effects: sounds and ambient sound sets, particle and beam effects,
// line drawers, the loop sound player and the tweeners.

namespace Engine::Assets {
class AssetTypes;
class ComponentTypes;
}  // namespace Engine::Assets

namespace FX {

void RegisterFxContent(Engine::Assets::AssetTypes& assets, Engine::Assets::ComponentTypes& components);

}  // namespace FX
