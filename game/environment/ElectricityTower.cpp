/*
 * Fires a one-time charge at the enemies in a list it does not own, then keeps arcs pointed at
 * them until a timer runs out. Activate takes the arcs, applies the effect and registers for
 * updates; OnSystemUpdate moves the arc ends; StopSparking undoes the registration, arcs and
 * sound, on timeout or on disable.
 */
#include "game/environment/ElectricityTower.h"

#include "game/enemies/Enemy.h"
#include "game/enemies/EnemyBody.h"
#include "game/frame/Pooling/PoolingExt.h"
#include "game/frame/UpdateSystem.h"
#include "game/fx/BeamFX.h"

namespace Envirnoment {

using UpdateSys::UpdateSystem;

void ElectricityTower::Awake() {
    Obstacle::Awake();
    // Built once from the settings: a _duration changed after this would alter the arcs' timer but
    // not the effect.
    _effect = {Data::Elements::ElementType::Electricity, _duration, _damagePerSecond, true};
}

void ElectricityTower::Activate() {
    if (_used) return;
    _used = true;
    if (!_targetEnemies || _targetEnemies->empty()) return;
    _timer = _duration;
    if (Engine::AudioSource* sound = _sound.get()) sound->Play();
    Engine::Vector3 origin = _rayOrigin ? _rayOrigin->position() : transform()->position();
    _beams.reserve(_targetEnemies->size());
    for (size_t i = 0; i < _targetEnemies->size(); ++i) {
        FX::BeamFX* beam = _beamTemplate ? Pooling::PoolingExt::Pool<FX::BeamFX>(_beamTemplate) : nullptr;
        if (beam) beam->SetStart(origin);
        // Added even when no arc was obtained, so index i here still means enemy i in the list;
        // the update skips empty slots.
        _beams.emplace_back(beam);
    }
    // A snapshot walk: an enemy the charge kills may run handlers that touch the list.
    for (size_t i = 0; i < _targetEnemies->size(); ++i)
        if (Enemies::Enemy* enemy = (*_targetEnemies)[i].get()) enemy->ApplyEffect(_effect);
    _sparking = true;
    UpdateSystem::StartUpdate(*this);
}

void ElectricityTower::OnSystemUpdate(float deltaTime) {
    _timer -= deltaTime;
    if (_timer <= 0) {
        StopSparking();
        return;
    }
    for (size_t i = 0; i < _beams.size() && i < _targetEnemies->size(); ++i) {
        FX::BeamFX* beam = _beams[i].get();
        Enemies::Enemy* enemy = (*_targetEnemies)[i].get();
        Enemies::EnemyBody* body = enemy ? enemy->Body() : nullptr;
        if (!beam || !beam->IsCommissioned() || !body) continue;
        beam->SetEnd(body->MiddleSpineTransform()->position());
    }
}

void ElectricityTower::StopSparking() {
    // Makes a repeat call do nothing, as when the tower is disabled after its timer has already
    // run out.
    if (!_sparking) return;
    _sparking = false;
    UpdateSystem::StopUpdate(*this);
    for (auto& b : _beams)
        if (FX::BeamFX* beam = b.get()) beam->Decommission();
    _beams.clear();
    if (Engine::AudioSource* sound = _sound.get()) sound->Stop();
}

void ElectricityTower::OnDisable() {
    StopSparking();
}

}  // namespace Envirnoment
