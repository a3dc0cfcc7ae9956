#pragma once
// EnemyMovement: the locomotion an enemy uses to chase the rig, stop, resume and learn that it has
// arrived (the moment it may attack). The kinds of locomotion derive from it; IsMoving drives the
// body's walk animation and hands its value to a new subscriber at once.

#include "engine/core/FreshOnCopy.h"
#include "engine/core/Math.h"
#include "engine/core/Rx.h"
#include "engine/scene/Behaviour.h"

namespace Enemies {

class EnemyMovement : public Engine::Behaviour {
public:
    std::string TypeName() const override { return "EnemyMovement"; }

    Engine::FreshOnCopy<Engine::ReactiveBool> IsMoving;  // a copy has no listeners

    bool HasDestination() const { return _run._hasDestination; }
    void SetHasDestination(bool value) { _run._hasDestination = value; }

    virtual bool DestReached() const = 0;
    // Factor on the full walking speed (1 at start); the enemy lowers it as coatings build up.
    virtual float SpeedModifier() const { return _run._speedModifier; }
    virtual void SetSpeedModifier(float value) { _run._speedModifier = value; }
    // Units per second: _maxSpeed x SpeedModifier.
    virtual float CurrentSpeed() const { return _maxSpeed * SpeedModifier(); }
    // World position; the component's own by default.
    virtual Engine::Vector3 Position() const;
    virtual void SetDestination(Engine::Vector3 dest) = 0;
    virtual void Move() = 0;
    virtual void Stop() = 0;
    virtual void DisablePhysics() = 0;

    template <class V>
    void Reflect(V& v) {
        v("_maxSpeed", _maxSpeed, {.min = 0});
        v("_stoppingDistance", _stoppingDistance, {.min = 0});
        v("_rotationSpeed", _rotationSpeed);
    }

protected:
    EnemyMovement() = default;
    // A copy has the same settings and a fresh state.

    float _maxSpeed = 0;          // units per second
    float _stoppingDistance = 0;  // units
    float _rotationSpeed = 15;

private:
    // Runtime state: a copy starts with its own.
    struct RunState {
        bool _hasDestination = false;
        float _speedModifier = 1;
    };
    Engine::FreshOnCopy<RunState> _run;
};

}  // namespace Enemies
