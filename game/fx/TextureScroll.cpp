/*
 * Reads a line's starting texture scale and offset and writes changed ones through a property
 * block.
 */
#include "game/fx/TextureScroll.h"

namespace FX::TextureScroll {

Engine::Vector4 InitialScaleOffset(const Engine::LineRenderer& line) {
    Engine::Vector4 st{1, 1, 0, 0};
    // Without a material, or as GetVector's fallback, scale 1 and offset 0 apply.
    if (const Engine::Material* material = line.sharedMaterial()) st = material->GetVector(MainTexST, st);
    return {st.x, 1, st.z, 0};
}

void Apply(Engine::LineRenderer& line, Engine::MaterialPropertyBlock& block, Engine::Vector4 scaleOffset) {
    block.SetVector(MainTexST, scaleOffset);
    line.SetPropertyBlock(block);
}

}  // namespace FX::TextureScroll
