#pragma once
// Pooled projectiles of the spell hands. ProjectileBase flies for a lifetime and plays its impact
// effect where it strikes; HomingProjectile (the spark) flies at a target along a curved path chosen
// at launch, sweeping ahead of itself every physics step, and damages the first living damageable
// it touches. A spark whose target is gone stops where it is and ends with its lifetime.

#include <string>
#include <vector>

#include "engine/assets/Reflect.h"
#include "engine/assets/RemapFields.h"
#include "engine/core/Curve.h"
#include "engine/core/FreshOnCopy.h"
#include "engine/core/Math.h"
#include "engine/physics/LayerMaskData.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"
#include "game/frame/Pooling/IGenericPoolElement.h"
#include "game/frame/Pooling/PoolTemplateData.h"
#include "game/frame/UpdateContracts.h"

namespace Engine {
class Collider;
}
namespace Data::Contracts {
class IDamagable;
}

namespace Hands {

// A projectile's share of pooling: tracked by the level's clean-up while in use. Returns false when a
// clean-up already sent it back while it was being taken, so it must stay put away.
bool CommissionTracked(Pooling::IGenericPoolElement& element);
// Stops the tracking, deactivates the object and hands it back to its pool (only if in use).
void DecommissionTracked(Pooling::IGenericPoolElement& element);

class ProjectileBase : public Pooling::IGenericPoolElement, public UpdateSys::IUpdatable {
public:
    std::string TypeName() const override { return "ProjectileBase"; }

    // The moving object (this object when unset).
    Engine::Transform* RootTransform() const { return m_RootTransform ? m_RootTransform.get() : transform(); }
    // Radius and length of the sweep ahead of the projectile, world units.
    float ProjectileSize() const { return m_ProjectileSize; }
    float CheckDistance() const { return m_CheckDistance; }
    float Speed() const { return _run.m_Speed; }
    void SetSpeed(float value) { _run.m_Speed = value; }
    // Seconds left to live.
    virtual float Lifetime() const { return _run.m_Lifetime; }
    virtual void SetLifetime(float value) { _run.m_Lifetime = value; }

    // Flies for `lifeTime` seconds at `speed` units per second; a lifetime of 0 or less puts it away.
    virtual void Launch(float lifeTime, float speed);
    bool IsAvailable() const override { return true; }
    void Commission() override;
    void Decommission() override;
    void OnSystemUpdate(float deltaTime) override { OnUpdate(deltaTime); }
    virtual void OnUpdate(float timeDelta);
    virtual void OnImpact(Engine::Vector3 pos, Engine::Collider* c) {
        (void)pos;
        (void)c;
    }
    // Deals the projectile's damage; the base deals none.
    virtual bool TryDamage(Data::Contracts::IDamagable* obj) {
        (void)obj;
        return false;
    }

    template <class V>
    void Reflect(V& v) {
        v("m_ImpactFX", m_ImpactFX);
        v("m_RootTransform", m_RootTransform);
        v("m_ProjectileSize", m_ProjectileSize, {.min = 0});
        v("m_CheckDistance", m_CheckDistance, {.min = 0});
    }

protected:
    ProjectileBase() = default;
    void OnDisable() override;
    const Pooling::PoolTemplate& ImpactFX() const { return m_ImpactFX; }

private:
    Pooling::PoolTemplate m_ImpactFX;
    Engine::Ref<Engine::Transform> m_RootTransform;
    float m_ProjectileSize = 0;
    float m_CheckDistance = 0;
    // Runtime state: a copy starts with its own.
    struct RunState {
        float m_Speed = 0;
        float m_Lifetime = 0;
    };
    Engine::FreshOnCopy<RunState> _run;
};

class HomingProjectile final : public ProjectileBase, public UpdateSys::IFixedUpdatable {
public:
    HomingProjectile() = default;
    std::string TypeName() const override { return "HomingProjectile"; }
    SPELLRAIL_CLONABLE(HomingProjectile)

    void Launch(float lifeTime, float speed) override { ProjectileBase::Launch(lifeTime, speed); }
    // Flies at `target` (none: it stays where it is) and deals `damage` to what `layers` let it hit.
    void Launch(float lifeTime, float speed, float damage, Engine::LayerMask layers,
                Engine::Transform* target);
    void Decommission() override;
    // Lifetime, then the step along the path toward the target.
    void OnUpdate(float timeDelta) override;
    void OnSystemFixedUpdate(float deltaTime) override { OnFixedUpdate(deltaTime); }
    // The sweep toward the target.
    void OnFixedUpdate(float timeDelta);
    // A living damageable takes the hit; anything else lets the spark fly on.
    void OnImpact(Engine::Vector3 pos, Engine::Collider* c) override;
    bool TryDamage(Data::Contracts::IDamagable* obj) override;

    Engine::Transform* Target() const { return _run.m_Target.get(); }

    // Set in code (tools, tests).
    void SetDeviations(std::vector<Engine::AnimationCurve> curves, std::vector<Engine::Vector3> amplitudes) {
        m_TrajectoryDeviation = std::move(curves);
        m_DeviationAmplitude = std::move(amplitudes);
    }

    template <class V>
    void Reflect(V& v) {
        ProjectileBase::Reflect(v);
        v("m_TrajectoryDeviation", m_TrajectoryDeviation);
        v("m_DeviationAmplitude", m_DeviationAmplitude);
    }

protected:
    void OnDisable() override;

private:
    std::vector<Engine::AnimationCurve> m_TrajectoryDeviation;
    std::vector<Engine::Vector3> m_DeviationAmplitude;
    // Runtime state: a copy starts with its own.
    struct RunState {
        Engine::Ref<Engine::Transform> m_Target;
        float m_Damage = 0;
        Engine::LayerMask m_Layers;
        // The path shape chosen at launch; none (no deviation) when the designers gave no curve.
        const Engine::AnimationCurve* m_DeviationCurve = nullptr;
        Engine::Vector3 m_MaxDeviation;
        Engine::Vector3 m_DeviationValue;
        Engine::Vector3 m_LaunchPos;
        float m_DistanceTraveled = 0;
        Engine::Vector3 m_VirtualPos;
    };
    Engine::FreshOnCopy<RunState> _run;
};

}  // namespace Hands
