#pragma once
// The designer-data types of the frame: the poolers, the pool pre-warmer and the level's dynamic
// objects handler.

namespace Engine::Assets {
class AssetTypes;
class ComponentTypes;
}  // namespace Engine::Assets

namespace Pooling {

void RegisterFrameContent(Engine::Assets::AssetTypes& assets, Engine::Assets::ComponentTypes& components);

}  // namespace Pooling
