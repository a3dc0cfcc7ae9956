/*
 * Adds pump power to the enemies the area sweep reports, and turns the hit that reaches the lift
 * level into flight and a delayed death.
 */
#include "game/hands/PumpHand.h"

#include <algorithm>

#include "game/enemies/Enemy.h"

namespace Hands {

void PumpHand::TakeAim(Aim* aim, float deltaTime) {
    _pumpedEnemies.clear();
    AreaHand::TakeAim(aim, deltaTime);
}

void PumpHand::OnHit(const Engine::RaycastHit& hit, float deltaTime) {
    AreaHand::OnHit(hit, deltaTime);
    Enemies::Enemy* enemy = FindEnemy(hit);
    if (!enemy || !_pumpHandConfig || enemy->IsFlying()) return;
    if (std::find(_pumpedEnemies.begin(), _pumpedEnemies.end(), enemy) != _pumpedEnemies.end()) return;
    _pumpedEnemies.push_back(enemy);
    // Scaled by time: 2 per second over a 0.02 s step adds 0.04. Without the list check above, an
    // enemy hit twice in one step would gain 0.08.
    enemy->AddPumpPower(_pumpHandConfig->InflationPerSecond() * deltaTime);
    if (enemy->PumpPower() < _pumpHandConfig->InflationToFly() || enemy->IsFrozen()) return;
    enemy->KillWithDelay(_pumpHandConfig->KillDelay());
    enemy->Fly(Engine::Vector3::up() * _pumpHandConfig->FlyAscentSpeed(),
               RandomSpin(_pumpHandConfig->FlyRotationSpeed()));
    enemy->SetPuppetWeight(0);
}

}  // namespace Hands
