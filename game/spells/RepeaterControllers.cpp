/*
 * Turns stroke points into motion in three ways: aiming a tilt root at the point, moving the root
 * by way of screen space, or moving an IK target while a weight blends in and out. The first two
 * act directly on each point; the IK kind also registers for system updates, which carry its
 * weight toward 1 or 0 over time. A separate component copies a target's position after each
 * solve.
 */
#include "game/spells/RepeaterControllers.h"

#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "game/frame/UpdateSystem.h"

using Engine::Vector3;

// TiltRepeaterController

void TiltRepeaterController::DoInit() {
    if (m_TiltRoot) _run.m_OriginTilt = m_TiltRoot->localRotation();
}

void TiltRepeaterController::DoRepeat(Vector3 worldPosition) {
    Vector3 point = worldPosition + m_TiltOffset;
    transform()->SetPosition(point);
    if (!m_TiltRoot) return;
    // With the point exactly on the tilt root there is no direction to look in, so the last
    // rotation stays. A point 3 up and 4 ahead gives (0, 0.6, 0.8).
    Vector3 dir = (point - m_TiltRoot->position()).normalized();
    if (dir.sqrMagnitude() > 0) m_TiltRoot->SetRotation(Engine::Quaternion::LookRotation(dir));
}

void TiltRepeaterController::DoReset() {
    if (m_TiltRoot) m_TiltRoot->SetLocalRotation(_run.m_OriginTilt);
}

// MoveRepeaterController

void MoveRepeaterController::DoInit() {
    if (!Root()) return;
    _run.m_TipOffset = TipRoot() ? TipRoot()->position() - Root()->position() : Vector3{};
    _run.m_OriginWPos = Root()->position();
}

void MoveRepeaterController::DoRepeat(Vector3 worldPosition) {
    Engine::Camera* camera = Camera();
    if (!camera || !Root()) return;
    // Going through the screen lets the x and y offset count in pixels. The stroke's own depth is
    // dropped for the z noted at Init: screen (400, 300), offset (20, -10, 0.5) and noted z 2 give
    // (420, 290, 2.5).
    Vector3 s = camera->WorldToScreenPoint(worldPosition);
    Vector3 w = camera->ScreenToWorldPoint(
        {s.x + m_HandOffset.x, s.y + m_HandOffset.y, _run.m_OriginWPos.z + m_HandOffset.z});
    Root()->SetPosition(w + _run.m_TipOffset);
}

// IKRepeaterController

void IKRepeaterController::OnDisable() {
    UpdateSys::UpdateSystem::StopUpdate(*this);
}

float IKRepeaterController::Weight() const {
    return m_IKSolver ? m_IKSolver->positionWeight() : 0.0f;
}

void IKRepeaterController::SetWeight(float weight) {
    if (m_IKSolver) m_IKSolver->SetPositionWeight(weight);
}

void IKRepeaterController::DoStartRepeat(Vector3) {
    Engage();
}

void IKRepeaterController::DoRepeat(Vector3 worldPosition) {
    transform()->SetPosition(worldPosition + m_IKOffset);
    // A point that arrives while the arm is lowering turns the blend back to raising.
    if (_run.m_UpdateFunc != Blend::None && Weight() < 1) Engage();
}

void IKRepeaterController::DoEndRepeat() {
    Disengage();
}

void IKRepeaterController::DoReset() {
    SetWeight(0);
}

void IKRepeaterController::Engage() {
    // A time of 0 or less reaches at once; dividing by it would blend for ever.
    if (m_EngageTime <= 0) {
        SetWeight(1);
        return;
    }
    // The speed covers the full range from 0 to 1: 0.25 seconds gives 4 per second, so an arm
    // already at 0.5 needs only half the time.
    _run.m_IKWeightSpeed = 1 / m_EngageTime;
    _run.m_UpdateFunc = Blend::Raise;
    UpdateSys::UpdateSystem::StartUpdate(*this);
}

void IKRepeaterController::Disengage() {
    if (m_DisengageTime <= 0) {
        SetWeight(0);
        return;
    }
    _run.m_IKWeightSpeed = 1 / m_DisengageTime;
    _run.m_UpdateFunc = Blend::Lower;
    UpdateSys::UpdateSystem::StartUpdate(*this);
}

void IKRepeaterController::OnSystemUpdate(float deltaTime) {
    if (_run.m_UpdateFunc == Blend::None) {
        UpdateSys::UpdateSystem::StopUpdate(*this);
        return;
    }
    float goal = _run.m_UpdateFunc == Blend::Raise ? 1.0f : 0.0f;
    // MoveTowards does not pass the goal but lands on it, so the equality test below can end the
    // updates.
    float weight = Engine::Mathf::MoveTowards(Weight(), goal, _run.m_IKWeightSpeed * deltaTime);
    SetWeight(weight);
    if (weight == goal) UpdateSys::UpdateSystem::StopUpdate(*this);
}

// PostIKTransformSync

void PostIKTransformSync::Awake() {
    if (m_Solver)
        gameObject()->LifetimeDisposables().Add(
            m_Solver->Solved.Subscribe([this](const Engine::Unit&) { SyncTransforms(); }));
    // Places the object once without waiting for the first solve.
    SyncTransforms();
}

void PostIKTransformSync::SyncTransforms() {
    if (m_Transform && m_Target) m_Transform->SetPosition(m_Target->position());
}
