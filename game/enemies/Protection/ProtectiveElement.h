#pragma once
// Gear that covers the bone it hangs under: while it has health, the bone hands it its damage and
// holds back effects and pushes. It breaks into the shards the designers placed, in list order:
// gradually (a shard flies off each time its share of health is gone) or all at once at the break,
// with a break sound per shard and a medium haptic pulse per blow that threw any off. After the
// break its object is off and the loose shards shrink away (ShardFadeout).

#include <vector>

#include "engine/assets/RemapFields.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Ref.h"
#include "game/enemies/Protection/FunctionalAccessory.h"
#include "game/frame/UpdateContracts.h"
#include "game/fx/ShardFadeout.h"

namespace Enemies::Protection {

// One piece of a protective element: it rides along kinematic with its collider off until it flies.
class ProtectiveElementShard final : public Engine::Behaviour {
public:
    ProtectiveElementShard() = default;
    SPELLRAIL_CLONABLE(ProtectiveElementShard)
    std::string TypeName() const override { return "ProtectiveElementShard"; }

    // true: dynamic with its collider on; false: kinematic, collider off.
    void TogglePhysics(bool state);
    void AddForce(Engine::Vector3 force, Engine::ForceMode mode);

    template <class V>
    void Reflect(V& v) {
        v("_rigidody", _rigidody, {.nonEmpty = true});
        v("_collider", _collider, {.nonEmpty = true});
    }

protected:
    void Awake() override { TogglePhysics(false); }

private:
    ProtectiveElementShard(const ProtectiveElementShard& other) = default;

    Engine::Ref<Engine::Rigidbody> _rigidody;
    Engine::Ref<Engine::Collider> _collider;
};

class ProtectiveElement : public FunctionalAccessory, public UpdateSys::IUpdatable {
public:
    ProtectiveElement() = default;
    SPELLRAIL_CLONABLE(ProtectiveElement)
    std::string TypeName() const override { return "ProtectiveElement"; }

    Data::Contracts::TargetType TargetType() const override {
        return Data::Contracts::TargetType::ProtectiveElement;
    }
    void Break() override;
    // The shards' fade-out after the break.
    void OnSystemUpdate(float deltaTime) override;

    int NextShard() const { return _nextShard; }
    const std::vector<Engine::Ref<ProtectiveElementShard>>& Shards() const { return _shards; }

    template <class V>
    void Reflect(V& v) {
        FunctionalAccessory::Reflect(v);
        v("_shards", _shards);
        v("_gradualBreaking", _gradualBreaking);
        v("_pushForce", _pushForce);
        v("_fadeoutDelay", _fadeoutDelay, {.min = 0});
        v("_fadeoutDuration", _fadeoutDuration, {.min = 0});
    }

protected:
    ProtectiveElement(const ProtectiveElement& other)
        : FunctionalAccessory(other),
          IUpdatable(other),
          _shards(other._shards),
          _gradualBreaking(other._gradualBreaking),
          _pushForce(other._pushForce),
          _fadeoutDelay(other._fadeoutDelay),
          _fadeoutDuration(other._fadeoutDuration) {}
    void OnTakeDamage(float damage, Data::Elements::ElementType element) override;

private:
    // Off its parent (world pose kept), dynamic, pushed straight up.
    void FlyAway(ProtectiveElementShard* shard);

    std::vector<Engine::Ref<ProtectiveElementShard>> _shards;
    bool _gradualBreaking = true;
    float _pushForce = 5;           // N s, upward, per shard
    float _fadeoutDelay = 0.8f;     // s
    float _fadeoutDuration = 0.5f;  // s
    ::FX::ShardFadeout _fadeout;
    int _nextShard = 0;
};

}  // namespace Enemies::Protection
