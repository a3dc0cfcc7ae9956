/*
 * Hits raise one stored level; Advance lowers it over time and copies it into the mesh renderers'
 * property blocks.
 */
#include "game/enemies/HitFlash.h"

#include <algorithm>

namespace Enemies {

void HitFlash::Hit(float damage, float maxHealth) {
    if (damage <= 0 || maxHealth <= 0) return;
    // With 100 maximum health, 5 damage gives 5 / 10 = 0.5.
    _value = std::max(_value, Engine::Mathf::Clamp01(damage / (kFullFlashShare * maxHealth)));
}

void HitFlash::Advance(float deltaTime, const Engine::GameObject& root) {
    if (_value <= 0 && !_written) return;
    _value = std::max(0.0f, _value - deltaTime / kDuration);
    _renderers.clear();
    root.GetComponentsInChildren(_renderers);
    Engine::MaterialPropertyBlock block;
    for (Engine::MeshRenderer* r : _renderers) {
        // Reading first keeps the block's other properties.
        r->GetPropertyBlock(block);
        block.SetFloat("_HitFlash", _value);
        r->SetPropertyBlock(block);
    }
    _written = _value > 0;
}

}  // namespace Enemies
