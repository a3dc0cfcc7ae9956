#pragma once
// The pack checks of the craft recipes: every recipe combines two distinct hands (a tile that is
// picked leaves the grid, so the same hand twice can never be picked), and every hand of the pack
// can be crafted, step by step, from the features manager's two default hands.

#include "engine/assets/AssetDatabase.h"

namespace Data::Craft {

void AddCraftRules(Engine::Assets::AssetTypes& types);

}  // namespace Data::Craft
