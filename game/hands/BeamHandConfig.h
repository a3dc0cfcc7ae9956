#pragma once
// Configurations of the beam hands: damage per second by target kind, the element effect applied on
// every hit step and the pushes, plus each subclass's own rate or threshold, and the lightning
// blast's area numbers with their falloff curve.

#include <cstdint>

#include "engine/core/Curve.h"
#include "engine/core/Math.h"
#include "game/enemies/ElementEffect.h"
#include "game/enemies/TargetType.h"
#include "game/hands/HandConfig.h"

namespace Data::Hands {

class BeamHandConfig : public HandConfig {
public:
    BeamHandConfig() = default;

    // Per second, by the target's kind.
    float CreatureDamage() const { return _creatureDamage; }
    float ProtectionDamage() const { return _protectionDamage; }
    float ObstacleDamage() const { return _obstacleDamage; }
    const Elements::ElementEffect& Effect() const { return _effect; }
    // Force on a plain rigid body per step (N), and on an enemy bone's ragdoll muscle per step.
    float PushForce() const { return _pushForce; }
    float PuppetPushForce() const { return _puppetPushForce; }

    // The per-second damage for a target of `type` (obstacles and anything else take ObstacleDamage).
    float GetDamageFor(Contracts::TargetType type) const {
        return Contracts::GetDamageFor(type, _creatureDamage, _protectionDamage, _obstacleDamage);
    }

    // Built in code (tools, tests).
    void SetDamage(float creature, float protection, float obstacle, Elements::ElementEffect effect) {
        _creatureDamage = creature;
        _protectionDamage = protection;
        _obstacleDamage = obstacle;
        _effect = effect;
    }
    void SetPush(float pushForce, float puppetPushForce) {
        _pushForce = pushForce;
        _puppetPushForce = puppetPushForce;
    }

    template <class V>
    void Reflect(V& v) {
        HandConfig::Reflect(v);
        v("_creatureDamage", _creatureDamage);
        v("_protectionDamage", _protectionDamage);
        v("_obstacleDamage", _obstacleDamage);
        v("_effect", _effect);
        v("_pushForce", _pushForce);
        v("_puppetPushForce", _puppetPushForce);
    }

private:
    float _creatureDamage = 0;
    float _protectionDamage = 0;
    float _obstacleDamage = 0;
    Elements::ElementEffect _effect;
    float _pushForce = 25;
    float _puppetPushForce = 1500;
};

// A beam config with one extra number, named as the designers know it.
#define SPELLRAIL_BEAM_CONFIG_WITH(Class, Getter, Field, Default) \
    class Class final : public BeamHandConfig {                   \
    public:                                                       \
        float Getter() const { return Field; }                    \
        void Set##Getter(float value) { Field = value; }          \
        template <class V>                                        \
        void Reflect(V& v) {                                      \
            BeamHandConfig::Reflect(v);                           \
            v(#Field, Field);                                     \
        }                                                         \
                                                                  \
    private:                                                      \
        float Field = Default;                                    \
    };

// Health fraction at or below which a dark beam dissolves an enemy.
SPELLRAIL_BEAM_CONFIG_WITH(DarkHandConfig, HealthToDissolve, _healthToDissolve, 0.25f)
// Power gained per second of beam, in 0..1 power units.
SPELLRAIL_BEAM_CONFIG_WITH(GlassHandConfig, GlassPerSecond, _glassPerSecond, 0.3f)
SPELLRAIL_BEAM_CONFIG_WITH(IceHandConfig, IcePerSecond, _icePerSecond, 0.3f)
SPELLRAIL_BEAM_CONFIG_WITH(MeltHandConfig, MeltPerSecond, _meltPerSecond, 0.3f)
SPELLRAIL_BEAM_CONFIG_WITH(MetalLiquidHandConfig, MetalPerSecond, _metalPerSecond, 0.3f)
SPELLRAIL_BEAM_CONFIG_WITH(BlackHoleHandConfig, BlackHoleExpandSpeed, _blackHoleExpandSpeed, 0.5f)

#undef SPELLRAIL_BEAM_CONFIG_WITH

class LightningBlastHandConfig final : public BeamHandConfig {
public:
    // Size of the blast's collider buffer.
    int32_t MaxObjects() const { return m_MaxObjects; }
    // Ragdoll push at the blast (N), radius of the blast sphere (m), and the offset of the point
    // from which blast distances are measured.
    float BlastForce() const { return m_BlastForce; }
    float BlastRadius() const { return m_BlastRadius; }
    Engine::Vector3 BlastOffset() const { return m_BlastOffset; }
    float BlastEnemyDamage() const { return m_BlastEnemyDamage; }
    float BlastObstacleDamage() const { return m_BlastObstacleDamage; }

    // The blast values at `distance` metres from the measuring point: the base value, times the
    // falloff curve at the distance over the radius when the curve applies.
    float EvaluateForce(float distance) const;
    float EvaluateEnemyDamage(float distance) const;
    float EvaluateObstacleDamage(float distance) const;
    // useCurve ? curve(|normDistance|) x baseValue : baseValue.
    static float EvaluateCurve(float normDistance, float baseValue, bool useCurve,
                               const Engine::AnimationCurve& curve);

    // Built in code (tools, tests).
    void SetBlast(int32_t maxObjects, float force, float radius, Engine::Vector3 offset, float enemyDamage,
                  float obstacleDamage, Engine::AnimationCurve curve, bool curveAffectsForce = true,
                  bool curveAffectsDamage = true);

    template <class V>
    void Reflect(V& v) {
        BeamHandConfig::Reflect(v);
        v("m_MaxObjects", m_MaxObjects, {.min = 0});
        v("m_BlastForce", m_BlastForce);
        v("m_BlastRadius", m_BlastRadius, {.min = 0});
        v("m_BlastOffset", m_BlastOffset);
        v("m_BlastEnemyDamage", m_BlastEnemyDamage);
        v("m_BlastObstacleDamage", m_BlastObstacleDamage);
        v("m_BlastCurve", m_BlastCurve);
        v("m_CurveAffectsForce", m_CurveAffectsForce);
        v("m_CurveAffectsDamage", m_CurveAffectsDamage);
    }

private:
    float NormalisedDistance(float distance) const;

    int32_t m_MaxObjects = 0;
    float m_BlastForce = 0;
    float m_BlastRadius = 0;
    Engine::Vector3 m_BlastOffset;
    float m_BlastEnemyDamage = 0;
    float m_BlastObstacleDamage = 0;
    Engine::AnimationCurve m_BlastCurve;
    bool m_CurveAffectsForce = true;
    bool m_CurveAffectsDamage = true;
};

}  // namespace Data::Hands
