#pragma once
// The 32 physics layers and their names. Names are game-wide (the content pack sets them once at
// start); which layers collide is a setting of each PhysicsWorld.

#include <initializer_list>
#include <string>
#include <string_view>

#include "engine/core/Math.h"

namespace Engine::Layers {

inline constexpr int Count = 32;

// Name of `layer` ("" when unnamed or out of range). Layer 0 starts out as "Default".
const std::string& LayerToName(int layer);
// Layer with `name`, or -1 when no layer has it.
int NameToLayer(std::string_view name);
// Names `layer`; throws ArgumentOutOfRangeError outside 0..31.
void SetLayerName(int layer, std::string name);
// Mask of the named layers; unknown names add nothing.
LayerMask GetMask(std::initializer_list<std::string_view> names);

}  // namespace Engine::Layers
