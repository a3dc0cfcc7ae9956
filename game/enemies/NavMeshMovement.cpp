/*
 * Walks an enemy by passing its destination to a navigation agent and testing arrival itself on
 * physics steps. SetDestination only stores and forwards the target; Move aligns the agent with
 * the model and releases it, and FixedUpdate calls Stop on arrival. The destination is kept after
 * a stop, so Move can resume toward it.
 */
#include "game/enemies/NavMeshMovement.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Instantiate.h"

namespace Enemies {

using Engine::Vector3;

void NavMeshMovement::Awake() {
    if (Engine::NavMeshAgent* agent = _agent.get()) {
        agent->SetSpeed(CurrentSpeed());
        agent->SetAngularSpeed(_rotationSpeed);
        agent->SetStoppingDistance(_stoppingDistance);
        // The agent stands until the enemy moves, as IsMoving says.
        agent->SetIsStopped(true);
    }
}

bool NavMeshMovement::AgentReady() const {
    Engine::NavMeshAgent* agent = _agent.get();
    return agent && agent->isActiveAndEnabled();
}

void NavMeshMovement::SetSpeedModifier(float value) {
    _run._speedModifier = value;
    if (Engine::NavMeshAgent* agent = _agent.get()) agent->SetSpeed(_maxSpeed * value);
}

Vector3 NavMeshMovement::Position() const {
    Engine::NavMeshAgent* agent = _agent.get();
    return agent ? agent->transform()->position() : transform()->position();
}

void NavMeshMovement::SetDestination(Vector3 dest) {
    if (!AgentReady()) return;
    SetHasDestination(true);
    _run._destReached = false;
    _run._dest = dest;
    _agent->SetDestination(dest);
}

void NavMeshMovement::Move() {
    if (!AgentReady() || !HasDestination()) return;
    SyncWithModel();
    IsMoving.SetValue(true);
    _agent->SetIsStopped(false);
}

void NavMeshMovement::Stop() {
    if (!AgentReady()) return;
    IsMoving.SetValue(false);
    _agent->SetIsStopped(true);
    // Zeroed as well, so the agent does not glide on with its remaining speed.
    _agent->SetVelocity(Vector3::zero());
}

void NavMeshMovement::DisablePhysics() {
    Engine::NavMeshAgent* agent = _agent.get();
    if (!agent || !agent->enabled()) return;
    // Must come while the agent is still enabled: Stop does nothing once AgentReady fails, and
    // IsMoving would stay true.
    Stop();
    agent->ResetPath();
    agent->SetEnabled(false);
    if (Engine::Collider* c = _collider.get()) c->SetEnabled(false);
}

void NavMeshMovement::SyncWithModel() {
    Engine::NavMeshAgent* agent = _agent.get();
    Engine::Transform* model = _model.get();
    if (model) {
        // Read before the warp, which carries the model along as a child.
        Vector3 position = model->position();
        Engine::Quaternion rotation = model->rotation();
        bool stopped = agent->isStopped();
        agent->SetIsStopped(true);
        agent->Warp(position);
        agent->transform()->SetRotation(rotation);
        model->SetPositionAndRotation(position, rotation);  // it hangs under the agent's object
        agent->SetIsStopped(stopped);
    }
    agent->SetDestination(_run._dest);
}

void NavMeshMovement::FixedUpdate() {
    if (!IsMoving.Value() || !_agent) return;
    float d = Vector3::Distance(_agent->transform()->position(), _run._dest);
    // With a stopping distance of 1 and a radius of 0.5, the enemy arrives at 1 + 0.5 + 0.08 =
    // 1.58 units.
    _run._destReached = d <= _stoppingDistance + _agent->radius() + DistanceError;
    if (_run._destReached) Stop();
}

}  // namespace Enemies
