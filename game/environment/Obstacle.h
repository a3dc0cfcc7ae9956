#pragma once
// The damageable props of a level: crates, hydrants, electricity towers. Each has its own health
// and multiplier table and breaks exactly once, the first time its health reaches 0, with a medium
// haptic pulse; later blows are ignored. BreakableObstacle is a prop that bursts into the pieces the
// designers placed (inactive until then), which shrink away after the break; knives stuck in it
// go back to their pool.

#include <vector>

#include "engine/assets/RemapFields.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "game/enemies/DamageSettings.h"
#include "game/enemies/IDamagable.h"
#include "game/enemies/IHealth.h"
#include "game/frame/UpdateContracts.h"
#include "game/fx/ShardFadeout.h"

namespace Envirnoment {

class Obstacle : public Engine::Behaviour,
                 public Data::Contracts::IHealth,
                 public Data::Contracts::IDamagable {
public:
    std::string TypeName() const override { return "Obstacle"; }

    float MaxHealth() const override { return _maxHealth; }
    float CurrentHealth() const override { return _currentHealth; }
    Engine::GameObject* Root() const override { return gameObject(); }
    Data::Contracts::IHealth* Target() const override { return const_cast<Obstacle*>(this); }
    Data::Contracts::TargetType Type() const override { return Data::Contracts::TargetType::Obstacle; }
    void TakeDamage(float damage, Data::Elements::ElementType element) override;
    // All remaining health as Other damage.
    void Kill() override;
    // Without a limit; a broken obstacle stays broken.
    void Heal(float value) override { _currentHealth += value; }
    void ApplyEffect(const Data::Elements::ElementEffect&) override {}

    bool IsBroken() const { return _isBroken; }

    template <class V>
    void Reflect(V& v) {
        v("_maxHealth", _maxHealth, {.min = 0});
        v("_damageSettings", _damageSettings);
    }

protected:
    Obstacle() = default;
    Obstacle(const Obstacle& other) = default;
    void Awake() override { _currentHealth = _maxHealth; }
    virtual void Break() = 0;

private:
    float _maxHealth = 0;
    Data::Elements::DamageSettings _damageSettings;
    float _currentHealth = 0;
    bool _isBroken = false;
};

class BreakableObstacle : public Obstacle, public UpdateSys::IUpdatable {
public:
    BreakableObstacle() = default;
    SPELLRAIL_CLONABLE(BreakableObstacle)
    std::string TypeName() const override { return "BreakableObstacle"; }

    // The shards' fade-out.
    void OnSystemUpdate(float deltaTime) override;
    const std::vector<Engine::Ref<Engine::GameObject>>& Shards() const { return _shards; }

    template <class V>
    void Reflect(V& v) {
        Obstacle::Reflect(v);
        v("_mainCollider", _mainCollider);
        v("_mainRigidbody", _mainRigidbody);
        v("_mainRenderer", _mainRenderer);
        v("_shards", _shards);
        v("_fadeoutDelay", _fadeoutDelay, {.min = 0});
        v("_fadeoutDuration", _fadeoutDuration, {.min = 0});
    }

protected:
    BreakableObstacle(const BreakableObstacle& other)
        : Obstacle(other),
          IUpdatable(other),
          _mainCollider(other._mainCollider),
          _mainRigidbody(other._mainRigidbody),
          _mainRenderer(other._mainRenderer),
          _shards(other._shards),
          _fadeoutDelay(other._fadeoutDelay),
          _fadeoutDuration(other._fadeoutDuration) {}
    // The whole prop goes (collider off, body kinematic, renderer off) and its shards come out.
    void Break() override;
    void OnDisable() override;

private:
    void StopFade();
    void ReleaseStuckKnives();

    Engine::Ref<Engine::Collider> _mainCollider;
    Engine::Ref<Engine::Rigidbody> _mainRigidbody;
    Engine::Ref<Engine::Renderer> _mainRenderer;
    std::vector<Engine::Ref<Engine::GameObject>> _shards;
    float _fadeoutDelay = 0.8f;     // s
    float _fadeoutDuration = 0.5f;  // s
    FX::ShardFadeout _fadeout;
    bool _fading = false;
};

}  // namespace Envirnoment
