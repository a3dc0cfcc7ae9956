#pragma once
// NavMeshAgent: walks its object over the level's ground toward a destination.
//
// Steering is straight: each frame (engine module phase, HookOrder::Navigation) an agent that is
// active and enabled, has a path and is not stopped moves horizontally toward its destination at
// `speed`, never closer than `stoppingDistance` (then it stands, path kept), and turns its object
// about the vertical toward the direction it walks by at most `angularSpeed` degrees per second.
// Its height follows the ground probe when one is installed, else it keeps its height. `velocity`
// is the last frame's motion per second.
//
// Agents keep apart: after all agents have moved, every pair of active agents closer (horizontally)
// than the sum of their radii is pushed apart along the line between them, a moving agent giving way
// to a standing one; pairs are visited in the order the agents were enabled, so runs repeat.
//
// Nothing here finds paths around obstacles: the levels need none, and a path-finding backend can
// replace the straight line behind SetDestination later.

#include <algorithm>
#include <functional>
#include <optional>

#include "engine/assets/Reflect.h"
#include "engine/assets/RemapFields.h"
#include "engine/core/FreshOnCopy.h"
#include "engine/core/Math.h"
#include "engine/scene/Behaviour.h"

namespace Engine {

class NavMeshAgent final : public Behaviour {
public:
    NavMeshAgent() = default;
    ~NavMeshAgent() override;
    SPELLRAIL_CLONABLE(NavMeshAgent)
    std::string TypeName() const override { return "NavMeshAgent"; }

    // Units per second (typical 1.5 to 4).
    float speed() const { return _speed; }
    void SetSpeed(float v) { _speed = std::max(0.0f, v); }
    // Degrees per second of turning (typical 120; the enemies use 15).
    float angularSpeed() const { return _angularSpeed; }
    void SetAngularSpeed(float v) { _angularSpeed = std::max(0.0f, v); }
    // Units from the destination at which the agent stands still.
    float stoppingDistance() const { return _stoppingDistance; }
    void SetStoppingDistance(float v) { _stoppingDistance = std::max(0.0f, v); }
    // Units; how far other agents are kept (typical 0.3 to 0.6).
    float radius() const { return _radius; }
    void SetRadius(float v) { _radius = std::max(0.0f, v); }

    // Gives the agent a path to `target`. Refused (false, nothing changes) when the agent is not
    // active and enabled.
    bool SetDestination(Vector3 target);
    Vector3 destination() const { return _run._hasPath ? _run._destination : position(); }
    bool hasPath() const { return _run._hasPath; }
    // Horizontal distance still to walk; 0 without a path.
    float remainingDistance() const;
    bool isStopped() const { return _run._isStopped; }
    void SetIsStopped(bool v) { _run._isStopped = v; }
    Vector3 velocity() const { return _run._velocity; }
    // Sets the velocity read back until the next move (zero stops the motion the agent reports).
    void SetVelocity(Vector3 v) { _run._velocity = v; }
    // Places the agent at once and clears its path and velocity.
    void Warp(Vector3 position);
    // Clears the path; the agent stands.
    void ResetPath();

    Vector3 position() const;

    // Moves this agent for a frame of `dt` seconds (no separation).
    void Step(float dt);
    // Moves every active agent, then keeps them apart (what the frame loop does).
    static void StepAll(float dt);

    // Where the ground is under a point: its height, or nullopt to keep the agent's height. Installed
    // by the game (a ray down against the ground layers); none by default.
    using GroundProbe = std::function<std::optional<float>(Vector3 position)>;
    static void SetGroundProbe(GroundProbe probe);

    template <class V>
    void Reflect(V& v) {
        v("_speed", _speed, {.min = 0});
        v("_angularSpeed", _angularSpeed, {.min = 0});
        v("_stoppingDistance", _stoppingDistance, {.min = 0});
        v("_radius", _radius, {.min = 0});
    }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    bool Moving() const { return _run._hasPath && !_run._isStopped; }

    float _speed = 3.5f;
    float _angularSpeed = 120;
    float _stoppingDistance = 0;
    float _radius = 0.5f;
    // Runtime state: a copy starts with its own.
    struct RunState {
        Vector3 _destination;
        Vector3 _velocity;
        bool _hasPath = false;
        bool _isStopped = false;
    };
    FreshOnCopy<RunState> _run;
};

}  // namespace Engine
