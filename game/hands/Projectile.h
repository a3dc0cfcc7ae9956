#pragma once
// Projectile: the pooled meteor of a meteor hand. It flies in a straight line, sweeps a short sphere
// along its path every physics step and, on its first hit, deals its damage (and its effect, when
// the effect lasts), plays the hit effect and goes back to its pool. A hit on something that takes
// no damage still ends it; so does its lifetime.

#include <string>

#include "engine/assets/Reflect.h"
#include "engine/assets/RemapFields.h"
#include "engine/core/FreshOnCopy.h"
#include "engine/core/Math.h"
#include "engine/physics/LayerMaskData.h"
#include "engine/physics/PhysicsTypes.h"
#include "game/enemies/ElementEffect.h"
#include "game/frame/Pooling/IGenericPoolElement.h"
#include "game/frame/Pooling/PoolTemplateData.h"

namespace Hands {

class Projectile final : public Pooling::IGenericPoolElement {
public:
    Projectile() = default;
    std::string TypeName() const override { return "Projectile"; }
    SPELLRAIL_CLONABLE(Projectile)

    // Seconds left to live.
    float Lifetime() const { return _run.Lifetime; }
    void SetLifetime(float value) { _run.Lifetime = value; }
    Engine::Vector3 Direction() const { return _run._direction; }
    // Normalised (zero for lengths of 1e-5 or less); the object's forward axis turns to it.
    void SetDirection(Engine::Vector3 value);
    // Units per second.
    float Speed() const { return _run.Speed; }
    void SetSpeed(float value) { _run.Speed = value; }
    Engine::LayerMask Layers() const { return _run.Layers; }
    void SetLayers(Engine::LayerMask value) { _run.Layers = value; }
    const Data::Elements::ElementEffect& Effect() const { return _run.Effect; }
    void SetEffect(const Data::Elements::ElementEffect& value) { _run.Effect = value; }
    float Damage() const { return _run.Damage; }
    void SetDamage(float value) { _run.Damage = value; }

    bool IsAvailable() const override { return true; }
    void Commission() override;
    void Decommission() override;

    // What a hit does: damage and effect through the collider's damageable, the hit effect, away.
    void OnHit(const Engine::RaycastHit& hit);

    template <class V>
    void Reflect(V& v) {
        v("_hitFX", _hitFX);
        v("_checkDistance", _checkDistance, {.min = 0});
        v("_checkRadius", _checkRadius, {.min = 0});
        v("_hitShake", _hitShake, {.min = 0});
    }

protected:
    // The lifetime (engine frame callback).
    void Update() override;
    // The flight and the sweep (engine physics callback).
    void FixedUpdate() override;

private:
    Pooling::PoolTemplate _hitFX;
    float _checkDistance = 0;
    float _checkRadius = 0;
    // Degrees the screen shakes when it hits (0: not at all; a meteor's landing is felt).
    float _hitShake = 0;
    // Runtime state: a copy starts with its own.
    struct RunState {
        float Lifetime = 0;
        Engine::Vector3 _direction;
        float Speed = 0;
        Engine::LayerMask Layers;
        Data::Elements::ElementEffect Effect;
        float Damage = 0;
    };
    Engine::FreshOnCopy<RunState> _run;
};

}  // namespace Hands
