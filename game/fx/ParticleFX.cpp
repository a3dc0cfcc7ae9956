/*
 * Runs a pooled particle effect from commission to decommission. OnComission tracks the effect,
 * restarts its systems and, if it should disappear, subscribes it to the update system.
 * OnSystemUpdate counts the time down and then decommissions it. The _counting flag mirrors that
 * subscription, so StopCountdown can be called from several paths and unsubscribes once.
 */
#include "game/fx/ParticleFX.h"

#include "engine/scene/Instantiate.h"
#include "game/frame/DynamicObjectsHandler.h"
#include "game/frame/UpdateSystem.h"

namespace FX {

using UpdateSys::UpdateSystem;

void ParticleFX::OnComission() {
    BaseFX::OnComission();
    if (Levels::DynamicObjectsHandler* handler = Levels::DynamicObjectsHandler::Instance()) {
        handler->Track(this);
        // A cleanup in progress sends a newly tracked effect straight back; then it must not start.
        if (!IsCommissioned()) return;
    }
    Restart();
    if (_disappear) {
        _run._timeLeft = _lifeTime;
        _run._counting = true;
        UpdateSystem::StartUpdate(*this);
    }
}

void ParticleFX::OnSystemUpdate(float deltaTime) {
    _run._timeLeft -= deltaTime;
    if (_run._timeLeft > 0) return;
    // Clears _counting first, so the StopCountdown inside OnDecomission returns at once.
    StopCountdown();
    OnDecomission();
}

void ParticleFX::OnDecomission() {
    BaseFX::OnDecomission();
    if (Levels::DynamicObjectsHandler* handler = Levels::DynamicObjectsHandler::Instance())
        handler->StopTracking(this);
    // Needed when the effect is sent back before its time runs out, as the countdown would
    // otherwise decommission it a second time.
    StopCountdown();
}

void ParticleFX::OnDisable() {
    StopCountdown();
}

void ParticleFX::StopCountdown() {
    if (!_run._counting) return;
    _run._counting = false;
    UpdateSystem::StopUpdate(*this);
}

void ParticleFX::PlayAt(Engine::Vector3 position) {
    BaseFX::PlayAt(position);
    Play();
}

void ParticleFX::Play() {
    for (auto& s : _particleSystems)
        if (Engine::ParticleSystem* ps = s.get()) ps->Play();
}

void ParticleFX::Restart() {
    for (auto& s : _particleSystems)
        if (Engine::ParticleSystem* ps = s.get()) {
            // Removes particles left from an earlier use, which Play alone does not do.
            ps->Stop(true, Engine::ParticleStopBehavior::StopEmittingAndClear);
            ps->Play();
        }
}

void ParticleFX::Stop() {
    for (auto& s : _particleSystems)
        if (Engine::ParticleSystem* ps = s.get()) ps->Stop();
}

}  // namespace FX
