#include "game/hands/AirHand.h"

#include "game/enemies/Enemy.h"
#include "game/enemies/EnemyBody.h"
#include "game/frame/Pooling/PoolingExt.h"
#include "game/hands/AirBubble.h"

namespace Hands {

void AirHand::OnHit(const Engine::RaycastHit& hit, float deltaTime) {
    AreaHand::OnHit(hit, deltaTime);
    Enemies::Enemy* enemy = FindEnemy(hit);
    if (!enemy || !_airHandConfig || enemy->IsFrozen() || enemy->IsBubbled()) return;
    // Compared without dividing, so a body without health is never a division by zero.
    if (enemy->CurrentHealth() <= _airHandConfig->HealthToBubble() * enemy->MaxHealth()) Bubble(*enemy);
}

void AirHand::Bubble(Enemies::Enemy& enemy) {
    // A bubble that a running clean-up sent straight back is not ours to use.
    auto* bubble = Pooling::PoolingExt::Pool<AirBubble>(_bubbleTemplate);
    if (bubble && bubble->IsCommissioned()) bubble->Wrap(enemy);
    enemy.SetIsBubbled(true);
    if (Enemies::EnemyBody* body = enemy.Body()) body->ToggleGravity(false);
    enemy.Stun();
    enemy.KillWithDelay(_airHandConfig->DelayBeforeKill());
    enemy.Fly(Engine::Vector3::up() * _airHandConfig->AscentSpeed(),
              RandomSpin(_airHandConfig->RotationSpeed()));
}

}  // namespace Hands
