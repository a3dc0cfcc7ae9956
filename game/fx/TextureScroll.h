#pragma once
// The texture scale and offset of a line ("_MainTex_ST": scale x, y; offset z, w) that beam and
// line effects animate through the line's property block.

#include "engine/core/Math.h"
#include "engine/render/Renderer.h"

namespace FX::TextureScroll {

inline constexpr const char* MainTexST = "_MainTex_ST";

// (x, 1, z, 0) of the line material's value: its horizontal scale and offset, the rest reset.
Engine::Vector4 InitialScaleOffset(const Engine::LineRenderer& line);
// Writes `scaleOffset` into `block` and applies the block to the line.
void Apply(Engine::LineRenderer& line, Engine::MaterialPropertyBlock& block, Engine::Vector4 scaleOffset);

}  // namespace FX::TextureScroll
