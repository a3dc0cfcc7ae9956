#pragma once
// Spell hands: the aimed powers the spell hand controller drives after a drawn spell. A cast's end
// starts the charge (StartAiming), one TakeAim starts the attack, which the hand ends itself when its
// attack timer runs out (or the controller ends it). ProjectileHand times its attack by its spell's
// cast time; SparkleHand launches one homing spark at the spell's target.

#include <string>

#include "engine/anim/Animator.h"
#include "engine/assets/AssetRef.h"
#include "engine/assets/Reflect.h"
#include "engine/assets/RemapFields.h"
#include "engine/core/FreshOnCopy.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"
#include "game/frame/Pooling/PoolTemplateData.h"
#include "game/frame/UpdateContracts.h"
#include "game/fx/LoopSoundPlayer.h"
#include "game/hands/AimHand.h"
#include "game/hands/SpellHandConfig.h"

namespace Hands {

class HomingProjectile;

class SpellHand : public AimHand, public UpdateSys::IUpdatable {
public:
    std::string TypeName() const override { return "SpellHand"; }

    std::string Id() const override { return m_HandConfig ? m_HandConfig->Id() : std::string(); }
    // The charge animation on, the sound playing.
    void StartAiming(Aim* aim) override;
    // The attack animation on; the attack timer runs from now.
    void TakeAim(Aim* aim, float deltaTime) override;
    // The attack over: animation off, target forgotten, the sound fading out.
    void EndAiming(Aim* aim) override;
    void OnSystemUpdate(float deltaTime) override { OnUpdate(deltaTime); }
    // The attack timer; at 0 the attack ends.
    virtual void OnUpdate(float timeDelta);

    // What the spell is aimed at (set by the spell hand controller before the cast; may be none).
    void SetTarget(Engine::Transform* target) { _run.m_Target = target; }
    Engine::Transform* Target() const { return _run.m_Target.get(); }
    const Data::Hands::SpellHandConfig* Config() const { return m_HandConfig.get(); }

    template <class V>
    void Reflect(V& v) {
        AimHand::Reflect(v);
        v("m_HandConfig", m_HandConfig, {.nonEmpty = true});
        v("m_Animator", m_Animator);
        v("m_ChargeAnimation", m_ChargeAnimation);
        v("m_AttackAnimation", m_AttackAnimation);
        v("m_SFXPlayer", m_SFXPlayer);
    }

protected:
    SpellHand() = default;
    void Awake() override;
    void OnDisable() override;
    void SetAttackTimer(float seconds) { _run.m_AttackTimer = seconds; }
    void SetConfigBase(const Data::Hands::SpellHandConfig* config) {
        m_HandConfig = Engine::Assets::AssetRef<Data::Hands::SpellHandConfig>(config);
    }

private:
    void SetAnimatorBool(int32_t hash, bool value);

    Engine::Assets::AssetRef<Data::Hands::SpellHandConfig> m_HandConfig;
    Engine::Ref<Engine::Animator> m_Animator;
    std::string m_ChargeAnimation;
    std::string m_AttackAnimation;
    Engine::Ref<Sounds::LoopSoundPlayer> m_SFXPlayer;
    // Runtime state: a copy starts with its own.
    struct RunState {
        int32_t m_ChargeHash = 0;
        int32_t m_AttackHash = 0;
        float m_AttackTimer = 0;
        Engine::Ref<Engine::Transform> m_Target;
    };
    Engine::FreshOnCopy<RunState> _run;
};

class ProjectileHand : public SpellHand {
public:
    ProjectileHand() = default;
    std::string TypeName() const override { return "ProjectileHand"; }
    SPELLRAIL_CLONABLE(ProjectileHand)

    // The attack lasts the spell's cast time.
    void StartAiming(Aim* aim) override;

    // The configuration as a projectile hand reads it (null when it is of another class).
    const Data::Hands::ProjectileHandConfig* ProjectileConfig() const { return m_Config.get(); }
    // Set in code (tools, tests); before the object wakes.
    void SetUp(const Data::Hands::ProjectileHandConfig* config, Pooling::PoolTemplate projectile,
               Engine::Transform* ejectPoint) {
        SetConfigBase(config);
        m_Projectile = projectile;
        m_EjectPoint = ejectPoint;
    }

    template <class V>
    void Reflect(V& v) {
        SpellHand::Reflect(v);
        v("m_Projectile", m_Projectile, {.nonEmpty = true});
        v("m_EjectPoint", m_EjectPoint, {.nonEmpty = true});
    }

protected:
    void Awake() override;
    const Pooling::PoolTemplate& ProjectileTemplate() const { return m_Projectile; }
    Engine::Transform* EjectPoint() const { return m_EjectPoint.get(); }

private:
    Pooling::PoolTemplate m_Projectile;
    Engine::Ref<Engine::Transform> m_EjectPoint;
    Engine::Assets::AssetRef<Data::Hands::ProjectileHandConfig> m_Config;
};

class SparkleHand final : public ProjectileHand {
public:
    SparkleHand() = default;
    std::string TypeName() const override { return "SparkleHand"; }
    SPELLRAIL_CLONABLE(SparkleHand)

    // The attack, then one spark from the eject point at the target.
    void TakeAim(Aim* aim, float deltaTime) override;
    void SetSparkLifeTime(float seconds) { m_SparkLifeTime = seconds; }

    template <class V>
    void Reflect(V& v) {
        ProjectileHand::Reflect(v);
        v("m_SparkLifeTime", m_SparkLifeTime, {.min = 0});
    }

private:
    HomingProjectile* Launch();

    float m_SparkLifeTime = 0;
};

}  // namespace Hands
