/*
 * Applies each beam's extra effect to the enemy it hits. The dark beam compares health with a
 * threshold, and the others add a rate times the step time, so the build-up does not depend on the
 * frame rate. A hand without its config does nothing, but the enemy itself must not be null.
 */
#include "game/hands/ElementBeamHands.h"

#include "game/enemies/Enemy.h"

namespace Hands {

// With a threshold of 0.2 and a maximum health of 50, the enemy dissolves at 10 health or less.
void DarkHand::OnHitEnemy(Enemies::Enemy* enemy, float) {
    // Compared without dividing, so a body without health is never a division by zero.
    if (_darkHandConfig && enemy->CurrentHealth() <= _darkHandConfig->HealthToDissolve() * enemy->MaxHealth())
        enemy->Dissolve();
}

void GlassHand::OnHitEnemy(Enemies::Enemy* enemy, float deltaTime) {
    // At 20 per second, a step of 0.02 seconds adds 0.4.
    if (_glassLiquidHandConfig) enemy->AddGlassPower(_glassLiquidHandConfig->GlassPerSecond() * deltaTime);
}

void IceHand::OnHitEnemy(Enemies::Enemy* enemy, float deltaTime) {
    if (_iceLiquidHandConfig) enemy->AddIcePower(_iceLiquidHandConfig->IcePerSecond() * deltaTime);
}

void MeltHand::OnHitEnemy(Enemies::Enemy* enemy, float deltaTime) {
    if (_meltLiquidHandConfig) enemy->AddMeltPower(_meltLiquidHandConfig->MeltPerSecond() * deltaTime);
}

void MetalLiquidHand::OnHitEnemy(Enemies::Enemy* enemy, float deltaTime) {
    if (_metalLiquidHandConfig) enemy->AddMetallicPower(_metalLiquidHandConfig->MetalPerSecond() * deltaTime);
}

void BlackHoleHand::OnHitEnemy(Enemies::Enemy* enemy, float deltaTime) {
    if (_blackHoleHandConfig)
        enemy->AddBlackHolePower(_blackHoleHandConfig->BlackHoleExpandSpeed() * deltaTime);
}

}  // namespace Hands
