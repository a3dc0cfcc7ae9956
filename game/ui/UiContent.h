#pragma once
// The designer-data types of the interface: the four screens.

namespace Engine::Assets {
class AssetTypes;
class ComponentTypes;
}  // namespace Engine::Assets

namespace UI {

void RegisterUiContent(Engine::Assets::AssetTypes& assets, Engine::Assets::ComponentTypes& components);

}  // namespace UI
