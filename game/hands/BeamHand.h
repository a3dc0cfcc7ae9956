#pragma once
// BeamHand: an aimed power that fires a continuous beam from the hand toward the aim point while its
// side's finger is held. Each physics step of the aiming phase casts one ray; what it hits takes
// damage per second (by its kind) times the step time, receives the hand's element effect and is
// pushed along the ray origin's forward axis. Subclasses change what happens to an enemy that is hit
// (OnHitEnemy) or add to what happens at the hit point (OnHitCollider).
//
// Each subclass reads its own configuration class through Config(), so a hand entry naming a
// configuration of another class is refused when the pack loads.

#include <string>

#include "engine/anim/Animator.h"
#include "engine/assets/AssetRef.h"
#include "engine/assets/Reflect.h"
#include "engine/core/Math.h"
#include "engine/physics/LayerMaskData.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"
#include "game/fx/BeamFX.h"
#include "game/fx/LoopSoundPlayer.h"
#include "game/hands/AimHand.h"
#include "game/hands/BeamHandConfig.h"
#include "game/hands/PowerParts.h"

namespace Enemies {
class Enemy;
}
namespace Data::Contracts {
class IDamagable;
}

namespace Hands {

class BeamHand : public AimHand {
public:
    BeamHand() = default;
    std::string TypeName() const override { return "BeamHand"; }

    std::string Id() const override;
    // The rest pose, then the beam hidden.
    void ResetToInitialState() override;
    // Beam shown, "IsAttacking" on, the loop sound playing.
    void StartAiming(Aim* aim) override;
    // Beam hidden, "IsAttacking" off, the loop sound fading out.
    void EndAiming(Aim* aim) override;
    // One beam step: a ray from the ray origin toward the aim point, at most MaxDistance long.
    void TakeAim(Aim* aim, float deltaTime) override;

    // Shows or hides the beam effect's object.
    virtual void ToggleFX(bool state);
    // The ray hit `hit.collider`: damage, effect and enemy hook, then the push along `dir`.
    virtual void OnHitCollider(const Engine::RaycastHit& hit, Engine::Vector3 dir, float deltaTime);
    // An enemy took a hit this step (not through a bone that carries protective gear).
    virtual void OnHitEnemy(Enemies::Enemy* enemy, float deltaTime) {
        (void)enemy;
        (void)deltaTime;
    }

    // The configuration, as every beam reads it (null when missing).
    virtual const Data::Hands::BeamHandConfig* Config() const { return _config.get(); }
    float MaxDistance() const { return _maxDistance; }
    Engine::Transform* RayOrigin() const { return _rayOirign.get(); }
    FX::BeamFX* Beam() const { return _beamFX.get(); }

    // Set in code (tools, tests); before the object wakes.
    void SetUp(const Data::Hands::BeamHandConfig* config, Engine::Transform* rayOrigin,
               Engine::LayerMask layers, FX::BeamFX* beam, float maxDistance = 25);
    // Takes `config` as this hand's configuration; one of the wrong class is refused (logged).
    virtual void SetConfig(const Data::Hands::BeamHandConfig* config) {
        _config = Engine::Assets::AssetRef<Data::Hands::BeamHandConfig>(config);
    }

    template <class V>
    void Reflect(V& v) {
        v("_config", _config, {.nonEmpty = true});
        ReflectBeam(v);
    }

protected:
    // The beam's fields but the configuration, which each class declares with its own type.
    template <class V>
    void ReflectBeam(V& v) {
        AimHand::Reflect(v);
        v("_rayOirign", _rayOirign, {.nonEmpty = true});
        v("_maxDistance", _maxDistance, {.min = 0});
        v("_layers", _layers);
        v("_animator", _animator);
        v("_beamFX", _beamFX);
        v("_soundPlayer", _soundPlayer);
    }
    // The damageable behind a collider: on its own object, else the nearest on its ancestors.
    static Data::Contracts::IDamagable* FindDamagable(const Engine::Collider* collider);
    // Typed configuration for a subclass; null with a logged error when `config` is of another class.
    template <class T>
    Engine::Assets::AssetRef<T> TypedConfig(const Data::Hands::BeamHandConfig* config) const {
        return CastConfig<T>(config, *this);
    }
    // Damage by kind times the step time, the effect, then the enemy hook.
    void GiveDamage(Data::Contracts::IDamagable& damagable, float deltaTime);
    // A bone's ragdoll muscle, else a plain rigid body, is pushed along `dir` at the hit point.
    void Push(const Engine::RaycastHit& hit, Engine::Vector3 dir);

private:
    Engine::Assets::AssetRef<Data::Hands::BeamHandConfig> _config;
    Engine::Ref<Engine::Transform> _rayOirign;
    float _maxDistance = 25;  // metres
    Engine::LayerMask _layers;
    Engine::Ref<Engine::Animator> _animator;
    Engine::Ref<FX::BeamFX> _beamFX;
    Engine::Ref<Sounds::LoopSoundPlayer> _soundPlayer;
};

}  // namespace Hands
