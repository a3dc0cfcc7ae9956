#pragma once
// NavMeshMovement: an enemy walking the level's ground on a navigation agent.
//
// Arrival is the game's own test, made every physics step while moving: the straight-line distance
// from the agent to the destination is at most the stopping distance + the agent's radius + 0.08.
// The agent then stands. Every Move() first syncs the agent with the visible model (which hangs under
// the agent's object): the agent is warped to where the model stands and turned as the model is, the
// model stays where it was, and the destination is handed over again, so walking resumes from where
// the model stands (after the ragdoll got up somewhere else, for instance).
//
// Calls made while the agent is inactive or disabled are ignored; after DisablePhysics (death,
// dissolving) the agent is disabled, so every later call is.

#include "engine/assets/RemapFields.h"
#include "engine/core/FreshOnCopy.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"
#include "game/enemies/EnemyMovement.h"

namespace Enemies {

class NavMeshMovement final : public EnemyMovement {
public:
    NavMeshMovement() = default;
    SPELLRAIL_CLONABLE(NavMeshMovement)
    std::string TypeName() const override { return "NavMeshMovement"; }

    bool DestReached() const override { return _run._destReached; }
    float SpeedModifier() const override { return _run._speedModifier; }
    // Stored, and the agent's speed becomes _maxSpeed x value at once.
    void SetSpeedModifier(float value) override;
    // The agent's world position (the component's own without an agent).
    Engine::Vector3 Position() const override;
    // Hands the destination to the agent; does not start walking.
    void SetDestination(Engine::Vector3 dest) override;
    void Move() override;
    void Stop() override;
    void DisablePhysics() override;

    Engine::NavMeshAgent* Agent() const { return _agent.get(); }
    // Extra arrival tolerance, units.
    static constexpr float DistanceError = 0.08f;

    template <class V>
    void Reflect(V& v) {
        EnemyMovement::Reflect(v);
        v("_agent", _agent);
        v("_collider", _collider);
        v("_model", _model);
    }

protected:
    void Awake() override;
    void FixedUpdate() override;

private:
    bool AgentReady() const;
    void SyncWithModel();

    Engine::Ref<Engine::NavMeshAgent> _agent;
    Engine::Ref<Engine::Collider> _collider;
    Engine::Ref<Engine::Transform> _model;
    // Runtime state: a copy starts with its own.
    struct RunState {
        bool _destReached = false;
        float _speedModifier = 1;
        Engine::Vector3 _dest;
    };
    Engine::FreshOnCopy<RunState> _run;
};

}  // namespace Enemies
