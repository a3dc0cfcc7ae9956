/*
 * Moves each enabled agent straight toward its destination, then separates agents that overlap.
 * SetDestination stores a path; the frame step reads it, moves and turns the object and records
 * the velocity. The separation pass uses that velocity to decide who gives way, so all agents step
 * before any pair is compared. The list of enabled agents and the ground probe are shared by all
 * agents.
 */
#include "engine/nav/NavMeshAgent.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/EnabledList.h"
#include "engine/core/ModuleState.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace Engine {

namespace {
EnabledList<NavMeshAgent>& Enabled() {
    static EnabledList<NavMeshAgent> list;
    return list;
}
NavMeshAgent::GroundProbe& Probe() {
    static NavMeshAgent::GroundProbe probe;
    return probe;
}
Vector3 Flat(Vector3 v) {
    return {v.x, 0, v.z};
}
}  // namespace

NavMeshAgent::~NavMeshAgent() {
    Enabled().Remove(this);
}

void NavMeshAgent::OnEnable() {
    Enabled().Add(this);
}
// The path is kept, so the agent can walk on once it is enabled again.
void NavMeshAgent::OnDisable() {
    Enabled().Remove(this);
    _run._velocity = Vector3::zero();
}

void NavMeshAgent::SetGroundProbe(GroundProbe probe) {
    Probe() = std::move(probe);
}

Vector3 NavMeshAgent::position() const {
    return transform()->position();
}

bool NavMeshAgent::SetDestination(Vector3 target) {
    if (!isActiveAndEnabled()) return false;
    _run._destination = target;
    _run._hasPath = true;
    return true;
}

float NavMeshAgent::remainingDistance() const {
    return _run._hasPath ? Flat(_run._destination - position()).magnitude() : 0.0f;
}

void NavMeshAgent::Warp(Vector3 position) {
    transform()->SetPosition(position);
    _run._hasPath = false;
    _run._velocity = Vector3::zero();
}

void NavMeshAgent::ResetPath() {
    _run._hasPath = false;
    _run._velocity = Vector3::zero();
}

void NavMeshAgent::Step(float dt) {
    if (!Moving() || dt <= 0) {
        _run._velocity = Vector3::zero();
        return;
    }
    Transform* t = transform();
    Vector3 pos = t->position();
    Vector3 to = Flat(_run._destination - pos);
    float dist = to.magnitude();
    // Stops short at the stopping distance: at speed 3.5 and dt 0.1 a step is 0.35, but 2 units
    // away with a stopping distance of 1.8 it is 0.2. Inside that distance it is negative, and the
    // agent stands instead of backing off.
    float travel = std::min(_speed * dt, dist - _stoppingDistance);
    if (travel <= 0 || dist <= 1e-5f) {
        _run._velocity = Vector3::zero();
        return;
    }
    Vector3 dir = to / dist;
    Vector3 next = pos + dir * travel;
    if (auto& probe = Probe())
        if (auto h = probe(next)) next.y = *h;
    t->SetPositionAndRotation(
        next, Quaternion::RotateTowards(t->rotation(), Quaternion::LookRotation(dir), _angularSpeed * dt));
    // Includes any height change from the probe, so it can have a vertical part.
    _run._velocity = (next - pos) / dt;
}

void NavMeshAgent::StepAll(float dt) {
    const std::vector<NavMeshAgent*>& agents = Enabled().Snapshot();
    for (NavMeshAgent* a : agents) a->Step(dt);
    for (size_t i = 0; i < agents.size(); ++i) {
        NavMeshAgent* a = agents[i];
        for (size_t j = i + 1; j < agents.size(); ++j) {
            NavMeshAgent* b = agents[j];
            float minDist = a->_radius + b->_radius;
            if (minDist <= 0) continue;
            // Read again for each pair, since an earlier pair may have pushed either agent.
            Vector3 pa = a->position(), pb = b->position();
            Vector3 d = Flat(pa - pb);
            float dist = d.magnitude();
            if (dist >= minDist) continue;
            // Coincident agents part along x, the first to the right, so the result repeats.
            Vector3 dir = dist > 1e-5f ? d / dist : Vector3::right();
            float overlap = minDist - dist;
            bool aMoves = a->_run._velocity.sqrMagnitude() > 0, bMoves = b->_run._velocity.sqrMagnitude() > 0;
            // An overlap of 0.2 is split 0.1 each when both move or both stand; otherwise the
            // moving one takes all 0.2.
            float shareA = aMoves == bMoves ? 0.5f : (aMoves ? 1.0f : 0.0f);
            if (shareA > 0) a->transform()->SetPosition(pa + dir * (overlap * shareA));
            if (shareA < 1) b->transform()->SetPosition(pb - dir * (overlap * (1 - shareA)));
        }
    }
}

namespace {
// The empty function passed here uninstalls the probe, and agents then keep their height.
[[maybe_unused]] const bool g_resetRegistered =
    ModuleState::AddResetHook(ModuleState::ResetStage::Modules, [] { NavMeshAgent::SetGroundProbe({}); });
}  // namespace

}  // namespace Engine
