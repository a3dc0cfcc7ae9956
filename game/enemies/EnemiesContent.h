#pragma once
// The designer-data types of enemies: the enemy, its body, bones and shards, its movements and its
// effects.

#include "game/frame/ContentRegistration.h"

namespace Enemies {

// The tag that marks enemy component types in the ComponentTypes registry (the level rules look for
// it).
inline constexpr const char* kEnemyTag = "enemy";

void RegisterEnemiesContent(Engine::Assets::AssetTypes& assets, Engine::Assets::ComponentTypes& components);

}  // namespace Enemies
