/*
 * Passes a body's settings, motion and forces on to the physics world it is bound to, using the id
 * in its binding. Enabling, disabling and destroying are handed to PhysicsScene, and the other
 * methods ask for the bound world on each call. Settings such as drag and gravity are also stored
 * here, so they can be changed while unbound, whereas velocities and forces live in the world
 * alone.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/physics/PhysicsScene.h"
#include "engine/scene/Transform.h"

namespace Engine {

// Callers must handle null, and should go through here rather than read _bind.world, which counts
// only while PhysicsScene reports the body as bound.
PhysicsWorld* Rigidbody::Bound() const {
    return PhysicsScene::IsBound(*this) ? _bind.world : nullptr;
}

void Rigidbody::OnEnable() {
    PhysicsScene::Enable(*this);
}
void Rigidbody::OnDisable() {
    PhysicsScene::Disable(*this);
}
void Rigidbody::OnDestroy() {
    PhysicsScene::Destroy(*this);
}

void Rigidbody::SetMass(float mass) {
    _mass = mass > 0 ? mass : 1e-7f;
    if (auto* w = Bound()) w->SetMass(_bind.id, mass);
}

Vector3 Rigidbody::velocity() const {
    auto* w = Bound();
    return w ? w->GetVelocity(_bind.id) : Vector3();
}
// No copy is stored, so a velocity set while unbound is lost and velocity() then reads zero.
void Rigidbody::SetVelocity(Vector3 v) {
    if (auto* w = Bound()) w->SetVelocity(_bind.id, v);
}
Vector3 Rigidbody::angularVelocity() const {
    auto* w = Bound();
    return w ? w->GetAngularVelocity(_bind.id) : Vector3();
}
void Rigidbody::SetAngularVelocity(Vector3 v) {
    if (auto* w = Bound()) w->SetAngularVelocity(_bind.id, v);
}

void Rigidbody::SetIsKinematic(bool value) {
    _isKinematic = value;
    if (auto* w = Bound()) {
        // A body turned kinematic starts from where its transform is.
        if (value) w->SetPose(_bind.id, {transform()->position(), transform()->rotation()});
        w->SetKinematic(_bind.id, value);
        // Read after the pose has been handed over, so the recorded version covers the transform
        // state that was sent.
        _bind.syncedVersion = transform()->changeVersion();
    }
}
void Rigidbody::SetUseGravity(bool value) {
    _useGravity = value;
    if (auto* w = Bound()) w->SetUseGravity(_bind.id, value);
}
void Rigidbody::SetDetectCollisions(bool value) {
    _detectCollisions = value;
    if (auto* w = Bound()) w->SetDetectCollisions(_bind.id, value);
}
void Rigidbody::SetDrag(float value) {
    // Values outside 0 to 1 are clamped, so 1.5 is stored as 1. The world takes both dampings in
    // one call, so the angular one is sent again unchanged.
    _drag = Mathf::Clamp01(value);
    if (auto* w = Bound()) w->SetDamping(_bind.id, _drag, _angularDrag);
}
void Rigidbody::SetAngularDrag(float value) {
    _angularDrag = Mathf::Clamp01(value);
    if (auto* w = Bound()) w->SetDamping(_bind.id, _drag, _angularDrag);
}

// While bound, the world's pose is the answer, even where the transform differs from it.
Vector3 Rigidbody::position() const {
    auto* w = Bound();
    return w ? w->GetPose(_bind.id).position : transform()->position();
}
Quaternion Rigidbody::rotation() const {
    auto* w = Bound();
    return w ? w->GetPose(_bind.id).rotation : transform()->rotation();
}
Vector3 Rigidbody::worldCenterOfMass() const {
    auto* w = Bound();
    // Unbound, this falls back to the transform's position, with no offset for the centre of mass.
    return w ? w->GetWorldCenterOfMass(_bind.id) : transform()->position();
}
bool Rigidbody::IsSleeping() const {
    auto* w = Bound();
    return w && w->IsSleeping(_bind.id);
}
void Rigidbody::WakeUp() {
    if (auto* w = Bound()) w->WakeUp(_bind.id);
}

// Forces and torques are not queued: without a bound world the call does nothing.
void Rigidbody::AddForce(Vector3 force, ForceMode mode) {
    if (auto* w = Bound()) w->AddForce(_bind.id, force, mode);
}
void Rigidbody::AddRelativeForce(Vector3 force, ForceMode mode) {
    if (auto* w = Bound()) w->AddRelativeForce(_bind.id, force, mode);
}
void Rigidbody::AddForceAtPosition(Vector3 force, Vector3 position, ForceMode mode) {
    if (auto* w = Bound()) w->AddForceAtPosition(_bind.id, force, position, mode);
}
void Rigidbody::AddTorque(Vector3 torque, ForceMode mode) {
    if (auto* w = Bound()) w->AddTorque(_bind.id, torque, mode);
}
void Rigidbody::AddRelativeTorque(Vector3 torque, ForceMode mode) {
    if (auto* w = Bound()) w->AddRelativeTorque(_bind.id, torque, mode);
}

}  // namespace Engine
