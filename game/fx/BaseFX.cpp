/*
 * Switches a pooled effect's object on and off as the effect leaves and rejoins its pool.
 */
#include "game/fx/BaseFX.h"

#include "engine/scene/GameObject.h"
#include "game/frame/Pooling/PoolingExt.h"

namespace FX {

void BaseFX::OnComission() {
    gameObject()->SetActive(true);
}

void BaseFX::OnDecomission() {
    if (!IsCommissioned()) return;
    gameObject()->SetActive(false);
    Pooling::PoolingExt::ReturnToPool(this);
}

// Taken out of the pool, which could otherwise hand out a destroyed effect.
void BaseFX::OnDestroyed() {
    Pooling::PoolingExt::RemoveFromPool(this);
}

void BaseFX::PlayAt(Engine::Vector3 position) {
    transform()->SetPosition(position);
}

}  // namespace FX
