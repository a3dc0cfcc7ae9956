/*
 * Throws a protective piece's shards off, either step by step as health drops or all at once when
 * it breaks, then scales and hides them. A thrown shard leaves its parent and becomes a moving
 * body. Break starts the fade, and OnSystemUpdate runs it from the update system until it is done.
 */
#include "game/enemies/Protection/ProtectiveElement.h"

#include <cmath>

#include "engine/scene/GameObject.h"
#include "engine/services/Haptics.h"
#include "game/frame/UpdateSystem.h"

namespace Enemies::Protection {

using UpdateSys::UpdateSystem;

void ProtectiveElementShard::TogglePhysics(bool state) {
    if (Engine::Rigidbody* rb = _rigidody.get()) rb->SetIsKinematic(!state);
    if (Engine::Collider* c = _collider.get()) c->SetEnabled(state);
}

void ProtectiveElementShard::AddForce(Engine::Vector3 force, Engine::ForceMode mode) {
    if (Engine::Rigidbody* rb = _rigidody.get()) rb->AddForce(force, mode);
}

void ProtectiveElement::OnTakeDamage(float, Data::Elements::ElementType) {
    if (!_gradualBreaking || m_MaxHealth <= 0) return;
    // With 4 shards and 60 of 100 health, keep is ceil(0.6 / 0.25) = 3, so one shard goes.
    int n = static_cast<int>(_shards.size());
    // The shards that should still hang on for the health left.
    int keep = static_cast<int>(std::ceil((CurrentHealth() / m_MaxHealth) / (1.0f / n)));
    // One pulse per blow, however many shards it frees.
    if (_nextShard < n - keep) Engine::Haptics::Pulse(Engine::HapticStrength::Medium);
    // _nextShard only rises, so healing does not bring shards back.
    while (_nextShard < n - keep) {
        PlayBreakSound();
        FlyAway(_shards[_nextShard].get());
        ++_nextShard;
    }
}

void ProtectiveElement::FlyAway(ProtectiveElementShard* shard) {
    if (!shard) return;
    shard->transform()->SetParent(nullptr, true);
    // Made dynamic before the push, which would not move a kinematic body.
    shard->TogglePhysics(true);
    shard->AddForce(Engine::Vector3(0, _pushForce, 0), Engine::ForceMode::Impulse);
}

void ProtectiveElement::Break() {
    // In gradual mode the emptying blow has already thrown the shards, as OnTakeDamage runs before
    // Break and keeps none at zero health.
    if (!_gradualBreaking) {
        for (auto& s : _shards) FlyAway(s.get());
        _nextShard = static_cast<int>(_shards.size());
    }
    _fadeout.Begin(_fadeoutDelay, _fadeoutDuration);
    UpdateSystem::StartUpdate(*this);
    if (!_gradualBreaking) Engine::Haptics::Pulse(Engine::HapticStrength::Medium);
    PlayBreakSound();
    // The shards are no longer children; they stay while the fade runs from here.
    gameObject()->SetActive(false);
}

void ProtectiveElement::OnSystemUpdate(float deltaTime) {
    float scale = 1;
    ::FX::ShardFadeout::Stage stage = _fadeout.Step(deltaTime, scale);
    if (stage == ::FX::ShardFadeout::Stage::Waiting) return;
    for (auto& s : _shards) {
        ProtectiveElementShard* shard = s.get();
        if (!shard) continue;
        if (stage == ::FX::ShardFadeout::Stage::Done)
            shard->gameObject()->SetActive(false);
        else
            shard->transform()->SetLocalScale(Engine::Vector3::one() * scale);
    }
    if (stage == ::FX::ShardFadeout::Stage::Done) UpdateSystem::StopUpdate(*this);
}

}  // namespace Enemies::Protection
