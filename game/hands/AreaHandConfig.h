/*
 * Holds the tuning values of the area hands, read through getters and filled through Reflect. The
 * base class carries what a blast step needs for damage, effect and forces; the two derived
 * classes add the thresholds, speeds and delays for enemies that are lifted and then killed. Each
 * derived Reflect visits the base fields before its own, so one call on the concrete class covers
 * the whole set.
 */
#pragma once
// Configurations of the area hands (a cone in front of the hand hurts and throws everything in it):
// damage per second by target kind, the effect, the pushes and lifts, and what the air and pump
// hands add.

#include "game/enemies/ElementEffect.h"
#include "game/enemies/TargetType.h"
#include "game/hands/HandConfig.h"

namespace Data::Hands {

class AreaHandConfig : public HandConfig {
public:
    AreaHandConfig() = default;

    float CreatureDamage() const { return _creatureDamage; }
    float ProtectionDamage() const { return _protectionDamage; }
    float ObstacleDamage() const { return _obstacleDamage; }
    const Elements::ElementEffect& Effect() const { return _effect; }
    // Acts along the hand's forward axis, while the fly force acts along world up. Both are for
    // rigid bodies that are not enemy bones.
    float PushForce() const { return _pushForce; }
    float FlyForce() const { return _flyForce; }
    // Spin given to a swept rigid body; used only above 0.
    float Torque() const { return _torque; }
    // Used for enemy bones in place of the push and fly forces. When this and the puppet fly force
    // are both 0, a bone is not touched at all.
    float PuppetPushForce() const { return _puppetPushForce; }
    float PuppetFlyForce() const { return _puppetFlyForce; }

    // The result is a rate per second, so a caller has to multiply it by its step time: a rate of
    // 50 over 0.02 s is 1 point of damage.
    float GetDamageFor(Contracts::TargetType type) const {
        return Contracts::GetDamageFor(type, _creatureDamage, _protectionDamage, _obstacleDamage);
    }

    // The visitor gets each field under its string key, so renaming a member does not change the
    // key.
    template <class V>
    void Reflect(V& v) {
        HandConfig::Reflect(v);
        v("_creatureDamage", _creatureDamage);
        v("_protectionDamage", _protectionDamage);
        v("_obstacleDamage", _obstacleDamage);
        v("_effect", _effect);
        v("_pushForce", _pushForce);
        v("_flyForce", _flyForce);
        v("_torque", _torque);
        v("_puppetPushForce", _puppetPushForce);
        v("_puppetFlyForce", _puppetFlyForce);
    }

private:
    float _creatureDamage = 0;
    float _protectionDamage = 0;
    float _obstacleDamage = 0;
    Elements::ElementEffect _effect;
    // The only force with a default above 0: a configuration that sets none of them still pushes
    // rigid bodies forward but leaves enemy bones alone.
    float _pushForce = 25;
    float _flyForce = 0;
    float _torque = 0;
    float _puppetPushForce = 0;
    float _puppetFlyForce = 0;
};

class AirHandConfig final : public AreaHandConfig {
public:
    // Health fraction at or below which an enemy is caught in a bubble.
    float HealthToBubble() const { return _healthToBubble; }
    // Multiplied by the world up vector to make the flight velocity, so a negative value would
    // send the enemy down.
    float AscentSpeed() const { return _ascentSpeed; }
    float RotationSpeed() const { return _rotationSpeed; }
    float DelayBeforeKill() const { return _delayBeforeKill; }

    template <class V>
    void Reflect(V& v) {
        AreaHandConfig::Reflect(v);
        v("_healthToBubble", _healthToBubble);
        v("_ascentSpeed", _ascentSpeed);
        v("_rotationSpeed", _rotationSpeed);
        // Has a minimum of 0, as a delay cannot end before it begins.
        v("_delayBeforeKill", _delayBeforeKill, {.min = 0});
    }

private:
    // Multiplied by the enemy's maximum health: 0.25 of 80 catches at 20 or less. At the default 0
    // an enemy with health left is not caught.
    float _healthToBubble = 0;
    float _ascentSpeed = 0;
    float _rotationSpeed = 0;
    float _delayBeforeKill = 0;
};

class PumpHandConfig final : public AreaHandConfig {
public:
    float InflationPerSecond() const { return _inflationPerSecond; }
    float InflationToFly() const { return _inflationToFly; }
    float FlyAscentSpeed() const { return _flyAscentSpeed; }
    float FlyRotationSpeed() const { return _flyRotationSpeed; }
    float KillDelay() const { return _killDelay; }

    template <class V>
    void Reflect(V& v) {
        AreaHandConfig::Reflect(v);
        v("_inflationPerSecond", _inflationPerSecond);
        v("_inflationToFly", _inflationToFly);
        v("_flyAscentSpeed", _flyAscentSpeed);
        v("_flyRotationSpeed", _flyRotationSpeed);
        v("_killDelay", _killDelay, {.min = 0});
    }

private:
    // At this rate, going from 0 to the default threshold of 1 takes about 3.3 s.
    float _inflationPerSecond = 0.3f;
    float _inflationToFly = 1;
    float _flyAscentSpeed = 0;
    float _flyRotationSpeed = 0;
    float _killDelay = 2;
};

}  // namespace Data::Hands
