/*
 * Works out how strong a lightning blast is at a given distance. The distance becomes a fraction
 * of the blast radius, the falloff curve is read at that fraction, and the reading scales a base
 * force or damage. Force and damage share one curve but have separate switches for using it.
 */
#include "game/hands/BeamHandConfig.h"

#include <cmath>

namespace Data::Hands {

float LightningBlastHandConfig::NormalisedDistance(float distance) const {
    // A blast without a radius has no falloff distance: every collider counts as at its centre.
    return m_BlastRadius > 0 ? distance / m_BlastRadius : 0.0f;
}

float LightningBlastHandConfig::EvaluateCurve(float normDistance, float baseValue, bool useCurve,
                                              const Engine::AnimationCurve& curve) {
    // Nothing caps the fraction at 1, so beyond the radius the result depends on how the curve
    // continues.
    return useCurve ? curve.Evaluate(std::fabs(normDistance)) * baseValue : baseValue;
}

float LightningBlastHandConfig::EvaluateForce(float distance) const {
    return EvaluateCurve(NormalisedDistance(distance), m_BlastForce, m_CurveAffectsForce, m_BlastCurve);
}

// With a radius of 4, a distance of 2 and a base damage of 50, the curve is read at 0.5; a reading
// of 0.6 gives 30. With m_CurveAffectsDamage off the answer is 50 at every distance.
float LightningBlastHandConfig::EvaluateEnemyDamage(float distance) const {
    return EvaluateCurve(NormalisedDistance(distance), m_BlastEnemyDamage, m_CurveAffectsDamage,
                         m_BlastCurve);
}

float LightningBlastHandConfig::EvaluateObstacleDamage(float distance) const {
    return EvaluateCurve(NormalisedDistance(distance), m_BlastObstacleDamage, m_CurveAffectsDamage,
                         m_BlastCurve);
}

void LightningBlastHandConfig::SetBlast(int32_t maxObjects, float force, float radius, Engine::Vector3 offset,
                                        float enemyDamage, float obstacleDamage, Engine::AnimationCurve curve,
                                        bool curveAffectsForce, bool curveAffectsDamage) {
    m_MaxObjects = maxObjects;
    m_BlastForce = force;
    m_BlastRadius = radius;
    m_BlastOffset = offset;
    m_BlastEnemyDamage = enemyDamage;
    m_BlastObstacleDamage = obstacleDamage;
    m_BlastCurve = std::move(curve);
    m_CurveAffectsForce = curveAffectsForce;
    m_CurveAffectsDamage = curveAffectsDamage;
}

}  // namespace Data::Hands
