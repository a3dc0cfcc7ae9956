#pragma once
// EnemyBone: one damageable part of an enemy's ragdoll. It carries a collider and a rigid body,
// scales damage by its own multiplier table and forwards it to the protective element that covers
// it while that element has health left, else to its enemy; it lets weapons push its ragdoll muscle,
// and throws off the shards attached to it.
//
// Its protective element is the first ProtectiveElement among its accessories that hangs directly
// under the bone; it is found once, when the bone starts. A bone that started with one keeps
// reporting it as its Target and Type after it breaks.

#include <vector>

#include "engine/anim/RagdollPuppet.h"
#include "engine/assets/RemapFields.h"
#include "engine/core/FreshOnCopy.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "game/enemies/DamageSettings.h"
#include "game/enemies/EnemyShard.h"
#include "game/enemies/IDamagable.h"
#include "game/enemies/Protection/ProtectiveElement.h"

namespace Enemies {

class Enemy;

class EnemyBone final : public Engine::Behaviour, public Data::Contracts::IDamagable {
public:
    // How much a hit unpins the bone's muscle.
    static constexpr float _unPin = 5;

    EnemyBone() = default;
    SPELLRAIL_CLONABLE(EnemyBone)
    std::string TypeName() const override { return "EnemyBone"; }

    Data::Contracts::IHealth* Target() const override;
    Data::Contracts::TargetType Type() const override;
    void TakeDamage(float damage, Data::Elements::ElementType element) override;
    void Kill() override;
    void Heal(float healValue) override;
    void ApplyEffect(const Data::Elements::ElementEffect& effect) override;
    // A push of the bone's ragdoll muscle: `force` (N) at a world position. Nothing while the
    // bone's gear lasts, or when the muscle has no broadcaster.
    void HitMuscle(Engine::Vector3 force, Engine::Vector3 position);
    // Throws off the shards no living gear covers, once.
    void BreakShards();
    // Breaks the bone's protective element and detaches its other gear.
    void BreakProtectiveElement();
    void ToggleCollider(bool state);
    void ToggleGravity(bool state);
    void SetTrigger(bool state);

    Engine::Vector3 Position() const;
    void SetPosition(Engine::Vector3 p);
    Engine::Vector3 Up() const;
    void SetUp(Engine::Vector3 up);
    Engine::Vector3 EulerAngles() const;
    void SetEulerAngles(Engine::Vector3 degrees);
    Engine::Vector3 Velocity() const;
    void SetVelocity(Engine::Vector3 v);

    Enemy* GetEnemy() const { return _enemy.get(); }
    Engine::Collider* Collider() const { return _collider.get(); }
    Engine::Rigidbody* Rigidbody() const { return _rigidbody.get(); }
    bool HasProtection() const { return _run._hasProtection; }
    Protection::ProtectiveElement* ProtectiveElement() const { return _run._protectiveElement.get(); }
    bool ShardsBroken() const { return _run._shardsBroken; }
    const std::vector<Engine::Ref<EnemyShard>>& Shards() const { return _shards; }

    template <class V>
    void Reflect(V& v) {
        v("_enemy", _enemy);
        v("_damageSettings", _damageSettings);
        v("_collider", _collider);
        v("_rigidbody", _rigidbody);
        v("_shards", _shards);
        v("_accessories", _accessories);
    }

protected:
    void Start() override;

private:
    // The protective element, while it has health left.
    Protection::ProtectiveElement* LivingProtection() const;
    void FindProtectiveElement();

    Engine::Ref<Enemy> _enemy;
    Data::Elements::DamageSettings _damageSettings;
    Engine::Ref<Engine::Collider> _collider;
    Engine::Ref<Engine::Rigidbody> _rigidbody;
    std::vector<Engine::Ref<EnemyShard>> _shards;
    std::vector<Engine::Ref<Protection::Accessory>> _accessories;
    // Runtime state: a copy starts with its own.
    struct RunState {
        bool _hasProtection = false;
        bool _protectionFound = false;
        Engine::Ref<Protection::ProtectiveElement> _protectiveElement;
        Engine::Ref<Engine::MuscleCollisionBroadcaster> _muscle;
        bool _shardsBroken = false;
    };
    Engine::FreshOnCopy<RunState> _run;
};

}  // namespace Enemies
