#pragma once
// The designer-data types of the frame: the poolers, the pool pre-warmer and the level's dynamic
// objects handler.

#include "game/frame/ContentRegistration.h"

namespace Pooling {

void RegisterFrameContent(Engine::Assets::AssetTypes& assets, Engine::Assets::ComponentTypes& components);

}  // namespace Pooling
