#pragma once
// The brief white flash of an enemy's body when it is hurt, so a hit reads at a glance. Visual only:
// it writes "_HitFlash" (0..1) into the property blocks of the enemy's mesh renderers, which the
// window build draws as a white, self-lit tint; nothing in the game reads it back.

#include <vector>

#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"

namespace Enemies {

class HitFlash {
public:
    static constexpr float kDuration = 0.12f;  // seconds from full white back to none
    // A hit of this share of the maximum health flashes fully; smaller ones (a burn's per-frame
    // damage) flash faintly, so a steady burn does not hold the body white.
    static constexpr float kFullFlashShare = 0.1f;

    // Lights the flash in proportion to `damage`; a weaker hit never dims a stronger flash.
    void Hit(float damage, float maxHealth);
    // Fades the flash by `deltaTime` and writes it to the renderers under `root`, once more at zero.
    void Advance(float deltaTime, const Engine::GameObject& root);
    float value() const { return _value; }

private:
    float _value = 0;
    bool _written = false;                          // the renderers hold a non-zero value still to clear
    std::vector<Engine::MeshRenderer*> _renderers;  // reused scratch
};

}  // namespace Enemies
