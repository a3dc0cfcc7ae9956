#pragma once
// The designer-data types of the hands: the hand configurations, the hand controllers, aim boxes,
// touch regions and powers the rig's hand entries are made of.

namespace Engine::Assets {
class AssetTypes;
class ComponentTypes;
}  // namespace Engine::Assets

namespace Hands {

void RegisterHandsContent(Engine::Assets::AssetTypes& assets, Engine::Assets::ComponentTypes& components);

}  // namespace Hands
