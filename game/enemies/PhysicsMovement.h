#pragma once
// PhysicsMovement: an enemy that drives its own rigid body straight at its destination.
//
// Every physics step while moving: arrived (the body within the stopping distance of the
// destination) stops it; otherwise the body's horizontal velocity points at the destination at the
// current speed (its vertical velocity is kept, so it still falls and climbs), and the object's
// forward axis moves toward that direction by at most _rotationSpeed x step time. The body is kept
// upright (no tipping spin), as a walker's body is constrained to turn only about the vertical.
// Unlike the agent, the body keeps taking calls after DisablePhysics.
//
// The walking body and the ragdoll inside it must not push each other: when it is created the
// movement lets the layer of its collider pass through the layers of the ragdoll muscles below its
// object (a rule of the whole physics world, so designers keep walkers and bones on layers of their
// own).

#include "engine/assets/RemapFields.h"
#include "engine/core/FreshOnCopy.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Ref.h"
#include "game/enemies/EnemyMovement.h"

namespace Enemies {

class PhysicsMovement final : public EnemyMovement {
public:
    PhysicsMovement() = default;
    SPELLRAIL_CLONABLE(PhysicsMovement)
    std::string TypeName() const override { return "PhysicsMovement"; }

    bool DestReached() const override { return _run._destReached; }
    // Starts walking at once.
    void SetDestination(Engine::Vector3 dest) override;
    void Move() override;
    void Stop() override;
    void DisablePhysics() override;

    template <class V>
    void Reflect(V& v) {
        EnemyMovement::Reflect(v);
        v("_rigidbody", _rigidbody);
        v("_collider", _collider);
    }

protected:
    void Awake() override;
    void FixedUpdate() override;

private:
    Engine::Ref<Engine::Rigidbody> _rigidbody;
    Engine::Ref<Engine::Collider> _collider;
    // Runtime state: a copy starts with its own.
    struct RunState {
        bool _destReached = false;
        Engine::Vector3 _dest;
    };
    Engine::FreshOnCopy<RunState> _run;
};

}  // namespace Enemies
