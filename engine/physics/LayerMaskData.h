#pragma once
// Layer masks in designer data: a list of layer names (["Ground", "EnemyBone"]), every layer but
// some ({"allExcept": ["PlayerRig"]}), or the raw 32-bit number. Names come from the game's layer
// table (Layers::SetLayerName); an unknown name is an error.

#include <string>

#include "engine/assets/DataReader.h"
#include "engine/core/Math.h"

namespace Engine {

bool ReadValue(const Assets::DataValue& v, LayerMask& out, Assets::ReadContext& ctx);
// For dumps: the list of layer names when every layer in the mask has a name, else the number.
void WriteValue(std::string& out, LayerMask value);

}  // namespace Engine
