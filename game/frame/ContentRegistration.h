#pragma once
// What each game folder's Register…Content(assets, components) fills: the registries of the pack's
// asset classes (engine/assets/AssetDatabase.h) and component types (engine/assets/Template.h).

namespace Engine::Assets {
class AssetTypes;
class ComponentTypes;
}  // namespace Engine::Assets
