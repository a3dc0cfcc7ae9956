/*
 * Adds a pooled water effect to the beam's hit handling, behind a chain of checks that each hit
 * must pass.
 */
#include "game/hands/WaterHand.h"

#include "engine/core/Clock.h"
#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"
#include "game/frame/Pooling/PoolingExt.h"
#include "game/fx/BaseFX.h"

namespace Hands {

void WaterHand::OnHitCollider(const Engine::RaycastHit& hit, Engine::Vector3 dir, float deltaTime) {
    BeamHand::OnHitCollider(hit, dir, deltaTime);
    if (!hit.collider || !_groundLayers.Contains(hit.collider->gameObject()->layer())) return;
    float now = Engine::Clock::Main().time();
    // The comparison is strict: with an interval of 0.5 and the last pool at 2.0, a hit at 2.5 is
    // still refused.
    if (now <= _run._fxLastTime + _fxInterval) return;
    if (!(hit.normal == Engine::Vector3::up())) return;  // flat ground only
    _run._fxLastTime = now;
    if (!_waterPoolFX) return;
    if (auto* pool = Pooling::PoolingExt::Pool<FX::BaseFX>(_waterPoolFX))
        pool->PlayAt(hit.point + Engine::Vector3{0, 0.01f, 0});
}

}  // namespace Hands
