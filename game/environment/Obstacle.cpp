/*
 * Takes damage until health runs out, then swaps the whole prop for its shards and fades those
 * out. TakeDamage scales each blow and calls Break once; BreakableObstacle's Break starts the fade
 * and registers for updates, and OnSystemUpdate drives the shards until the fade ends or the
 * object is disabled.
 */
#include "game/environment/Obstacle.h"

#include "engine/services/Haptics.h"
#include "game/frame/UpdateSystem.h"
#include "game/hands/Knife.h"

namespace Envirnoment {

using UpdateSys::UpdateSystem;

void Obstacle::TakeDamage(float damage, Data::Elements::ElementType element) {
    if (_isBroken) return;
    // With 100 health and a multiplier of 1.5, a blow of 20 leaves 70.
    _currentHealth -= _damageSettings.GetMultiplier(element) * damage;
    if (_currentHealth > 0) return;
    // Set before Break, so damage arriving from inside it returns at the top and cannot break the
    // prop twice.
    _isBroken = true;
    Engine::Haptics::Pulse(Engine::HapticStrength::Medium);
    Break();
}

void Obstacle::Kill() {
    TakeDamage(_currentHealth, Data::Elements::ElementType::Other);
}

void BreakableObstacle::Break() {
    if (Engine::Collider* c = _mainCollider.get()) c->SetEnabled(false);
    if (Engine::Rigidbody* rb = _mainRigidbody.get()) rb->SetIsKinematic(true);
    if (Engine::Renderer* r = _mainRenderer.get()) r->SetEnabled(false);
    for (auto& s : _shards)
        if (Engine::GameObject* shard = s.get()) shard->SetActive(true);
    ReleaseStuckKnives();
    _fadeout.Begin(_fadeoutDelay, _fadeoutDuration);
    _fading = true;
    UpdateSystem::StartUpdate(*this);
}

// Knives stuck in the prop would hang in the air where it stood; they go back to their pool. Each
// leaves the prop as it goes, so the next search finds the next one.
void BreakableObstacle::ReleaseStuckKnives() {
    while (Hands::Knife* knife = gameObject()->GetComponentInChildren<Hands::Knife>()) {
        // Skipping such a knife instead would make the search find it again without end.
        if (!knife->IsCommissioned()) break;
        knife->Decommission();
    }
}

void BreakableObstacle::OnSystemUpdate(float deltaTime) {
    float scale = 1;
    FX::ShardFadeout::Stage stage = _fadeout.Step(deltaTime, scale);
    if (stage == FX::ShardFadeout::Stage::Waiting) return;
    for (auto& s : _shards) {
        Engine::GameObject* shard = s.get();
        if (!shard) continue;
        if (stage == FX::ShardFadeout::Stage::Done)
            shard->SetActive(false);
        else
            shard->transform()->SetLocalScale(Engine::Vector3::one() * scale);
    }
    if (stage == FX::ShardFadeout::Stage::Done) StopFade();
}

void BreakableObstacle::OnDisable() {
    StopFade();
}

void BreakableObstacle::StopFade() {
    // Both the finished fade and OnDisable come here; the flag lets only the first of them
    // unregister.
    if (!_fading) return;
    _fading = false;
    UpdateSystem::StopUpdate(*this);
}

}  // namespace Envirnoment
