#pragma once
// Configurations of the throwing and shooting hands: the earth hand's boulder, the knife hand's
// knives and the meteor hand's projectiles.

#include "engine/core/Math.h"
#include "game/enemies/ElementEffect.h"
#include "game/hands/HandConfig.h"

namespace Data::Hands {

class EarthHandConfig final : public HandConfig {
public:
    // Damage of a boulder hit at MaxImpulse or more, scaled down by weaker impacts.
    float MaxDamage() const { return _maxDamage; }
    float MaxPuppetPushForce() const { return _maxPuppetPushForce; }
    // Impact impulse (N·s) that deals the full damage.
    float MaxImpulse() const { return _maxImpulse; }
    // Flight speed (m/s), the unused throw force, spin, mass (kg), powered range (m) and the share
    // of speed kept after the powered flight.
    float Speed() const { return _speed; }
    float Force() const { return _force; }
    Engine::Vector3 Torque() const { return _torque; }
    float Mass() const { return _mass; }
    float MaxDistance() const { return _maxDistance; }
    float VelocityReduction() const { return _velocityReduction; }

    template <class V>
    void Reflect(V& v) {
        HandConfig::Reflect(v);
        v("_maxDamage", _maxDamage);
        v("_maxPuppetPushForce", _maxPuppetPushForce);
        v("_maxImpulse", _maxImpulse);
        v("_speed", _speed);
        v("_force", _force);
        v("_torque", _torque);
        v("_mass", _mass, {.min = 0});
        v("_maxDistance", _maxDistance, {.min = 0});
        v("_velocityReduction", _velocityReduction);
    }

private:
    float _maxDamage = 50;
    float _maxPuppetPushForce = 7000;
    float _maxImpulse = 50;
    float _speed = 25;
    float _force = 1350;
    Engine::Vector3 _torque;
    float _mass = 60;
    float _maxDistance = 20;
    float _velocityReduction = 0.5f;
};

class KnifeHandConfig final : public HandConfig {
public:
    float KnifeSpeed() const { return _knifeSpeed; }
    float KnifeDamage() const { return _knifeDamage; }
    float PuppetPushForce() const { return _puppetPushForce; }

    template <class V>
    void Reflect(V& v) {
        HandConfig::Reflect(v);
        v("_knifeSpeed", _knifeSpeed);
        v("_knifeDamage", _knifeDamage);
        v("_puppetPushForce", _puppetPushForce);
    }

private:
    float _knifeSpeed = 0;
    float _knifeDamage = 0;
    float _puppetPushForce = 0;
};

class MeteorHandConfig final : public HandConfig {
public:
    // Shots per second, seconds a projectile lives, its speed (m/s) and damage.
    float FireRate() const { return _fireRate; }
    float ProjectileLifetime() const { return _projectileLifetime; }
    float ProjectileSpeed() const { return _projectileSpeed; }
    float ProjectileDamage() const { return _projectileDamage; }
    const Elements::ElementEffect& Effect() const { return _effect; }

    template <class V>
    void Reflect(V& v) {
        HandConfig::Reflect(v);
        v("_fireRate", _fireRate, {.min = 0});
        v("_projectileLifetime", _projectileLifetime, {.min = 0});
        v("_projectileSpeed", _projectileSpeed);
        v("_projectileDamage", _projectileDamage);
        v("_effect", _effect);
    }

private:
    float _fireRate = 0;
    float _projectileLifetime = 0;
    float _projectileSpeed = 0;
    float _projectileDamage = 0;
    Elements::ElementEffect _effect;
};

}  // namespace Data::Hands
