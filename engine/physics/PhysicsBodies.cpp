// The physics world's bodies: creation, pose, velocity, mass, forces.

#include "engine/physics/PhysicsWorldImpl.h"

namespace Engine {

// ---- Bodies

BodyId PhysicsWorld::CreateBody(const BodyDesc& desc) {
    Pose pose = CleanPose(desc.pose, "CreateBody");
    int bi = _impl->bodies.Emplace();
    BodyRec& b = _impl->bodies[bi];
    b.pose = pose;
    b.mass = desc.mass > 0 && Finite(desc.mass) ? desc.mass : 1e-7f;
    if (!(desc.mass > 0 && Finite(desc.mass)))
        Log::Warning("PhysicsWorld::CreateBody: the mass must be above 0, using 1e-7");
    b.kinematic = desc.isKinematic;
    b.useGravity = desc.useGravity;
    b.detect = desc.detectCollisions;
    b.enabled = desc.enabled;
    b.owner = desc.owner;
    b.compound = std::make_unique<btCompoundShape>(false, 0);
    btRigidBody::btRigidBodyConstructionInfo info(b.mass, nullptr, b.compound.get(),
                                                  btVector3(0.1f, 0.1f, 0.1f));
    info.m_friction = kPairFriction;
    info.m_restitution = 0;
    info.m_linearDamping = Mathf::Clamp01(desc.linearDamping);
    info.m_angularDamping = Mathf::Clamp01(desc.angularDamping);
    b.rb = std::make_unique<btRigidBody>(info);
    b.rb->setUserIndex(-1);
    b.rb->setUserIndex2(bi);
    // Gravity is ours (per body); gyroscopic terms are left out, as most game engines do: they cost
    // a share of every step and ragdolls do not need them.
    b.rb->setFlags((b.rb->getFlags() | BT_DISABLE_WORLD_GRAVITY) & ~BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY);
    _impl->RefreshBody(bi);
    return _impl->BodyIdOf(bi);
}

void PhysicsWorld::DestroyBody(BodyId id) {
    BodyRec& b = _impl->Body(id, "DestroyBody");
    int bi = static_cast<int>(id.index);
    while (!b.joints.empty()) _impl->DestroyJointAt(b.joints.back());
    if (b.present) _impl->world->removeRigidBody(b.rb.get());
    b.present = false;
    std::vector<int> left = std::move(b.colliders);
    b.colliders.clear();
    b.children.clear();
    for (int ci : left) {
        ColliderRec& c = _impl->colliders[ci];
        _impl->RemoveObject(c);
        c.local = c.world;
        c.body = -1;
        c.object.reset();
        _impl->PlaceOwnObject(ci);
    }
    while (b.compound->getNumChildShapes() > 0) b.compound->removeChildShapeByIndex(0);
    b.rb.reset();
    b.compound.reset();
    _impl->bodies.Free(bi);
}

bool PhysicsWorld::IsValid(BodyId id) const {
    return _impl->bodies.Live(id);
}

Rigidbody* PhysicsWorld::Owner(BodyId id) const {
    return _impl->Body(id, "Owner").owner;
}
bool PhysicsWorld::IsEnabled(BodyId id) const {
    return _impl->Body(id, "IsEnabled").enabled;
}

void PhysicsWorld::SetEnabled(BodyId id, bool enabled) {
    BodyRec& b = _impl->Body(id, "SetEnabled");
    if (b.enabled == enabled) return;
    b.enabled = enabled;
    if (!enabled)
        for (int ci : b.colliders) _impl->ForgetContacts(_impl->colliders[ci]);
    _impl->RefreshBody(static_cast<int>(id.index));
    if (enabled) b.rb->activate(true);
}

Pose PhysicsWorld::GetPose(BodyId id) const {
    return _impl->Body(id, "GetPose").pose;
}

void PhysicsWorld::SetPose(BodyId id, Pose pose) {
    BodyRec& b = _impl->Body(id, "SetPose");
    b.pose = CleanPose(pose, "SetPose");
    _impl->SetRigidTransform(b, false);
    if (!b.kinematic) b.rb->activate(true);
}

void PhysicsWorld::MoveKinematic(BodyId id, Pose pose) {
    BodyRec& b = _impl->Body(id, "MoveKinematic");
    if (!b.kinematic) {
        Log::Warning("PhysicsWorld::MoveKinematic: the body is not kinematic; teleporting it instead");
        SetPose(id, pose);
        return;
    }
    b.pose = CleanPose(pose, "MoveKinematic");
    _impl->SetRigidTransform(b, true);
}

Vector3 PhysicsWorld::GetVelocity(BodyId id) const {
    return FromBt(_impl->Body(id, "GetVelocity").rb->getLinearVelocity());
}

namespace {
bool CheckFinite(Vector3 v, const char* what) {
    if (Finite(v)) return true;
    Log::Warning(std::string("PhysicsWorld::") + what + ": ignored a vector that is not finite");
    return false;
}
}  // namespace

void PhysicsWorld::SetVelocity(BodyId id, Vector3 velocity) {
    BodyRec& b = _impl->Body(id, "SetVelocity");
    if (b.kinematic || !CheckFinite(velocity, "SetVelocity")) return;
    b.rb->setLinearVelocity(ToBt(velocity));
    b.rb->activate(true);
}

Vector3 PhysicsWorld::GetAngularVelocity(BodyId id) const {
    return FromBt(_impl->Body(id, "GetAngularVelocity").rb->getAngularVelocity());
}

void PhysicsWorld::SetAngularVelocity(BodyId id, Vector3 angularVelocity) {
    BodyRec& b = _impl->Body(id, "SetAngularVelocity");
    if (b.kinematic || !CheckFinite(angularVelocity, "SetAngularVelocity")) return;
    b.rb->setAngularVelocity(ToBt(angularVelocity));
    b.rb->activate(true);
}

float PhysicsWorld::GetMass(BodyId id) const {
    return _impl->Body(id, "GetMass").mass;
}

void PhysicsWorld::SetMass(BodyId id, float mass) {
    BodyRec& b = _impl->Body(id, "SetMass");
    if (!(mass > 0) || !Finite(mass)) {
        Log::Warning("PhysicsWorld::SetMass: the mass must be above 0, using 1e-7");
        mass = 1e-7f;
    }
    b.mass = mass;
    _impl->ApplyMassProps(b);
}

Vector3 PhysicsWorld::GetWorldCenterOfMass(BodyId id) const {
    const BodyRec& b = _impl->Body(id, "GetWorldCenterOfMass");
    return b.pose.position + b.pose.rotation * b.com;
}

bool PhysicsWorld::IsKinematic(BodyId id) const {
    return _impl->Body(id, "IsKinematic").kinematic;
}

void PhysicsWorld::SetKinematic(BodyId id, bool kinematic) {
    BodyRec& b = _impl->Body(id, "SetKinematic");
    if (b.kinematic == kinematic) return;
    b.kinematic = kinematic;
    if (kinematic) {
        b.rb->setLinearVelocity(btVector3(0, 0, 0));
        b.rb->setAngularVelocity(btVector3(0, 0, 0));
    }
    _impl->RefreshBody(static_cast<int>(id.index));
    _impl->SetRigidTransform(b, false);
}

bool PhysicsWorld::GetUseGravity(BodyId id) const {
    return _impl->Body(id, "GetUseGravity").useGravity;
}

void PhysicsWorld::SetUseGravity(BodyId id, bool useGravity) {
    BodyRec& b = _impl->Body(id, "SetUseGravity");
    b.useGravity = useGravity;
    _impl->ApplyGravity(b);
    b.rb->activate(true);
}

bool PhysicsWorld::GetDetectCollisions(BodyId id) const {
    return _impl->Body(id, "GetDetectCollisions").detect;
}

void PhysicsWorld::SetDetectCollisions(BodyId id, bool detect) {
    BodyRec& b = _impl->Body(id, "SetDetectCollisions");
    if (b.detect == detect) return;
    b.detect = detect;
    _impl->RefreshBody(static_cast<int>(id.index));
}

void PhysicsWorld::SetDamping(BodyId id, float linear, float angular) {
    _impl->Body(id, "SetDamping").rb->setDamping(Mathf::Clamp01(linear), Mathf::Clamp01(angular));
}

bool PhysicsWorld::IsSleeping(BodyId id) const {
    const BodyRec& b = _impl->Body(id, "IsSleeping");
    return !b.kinematic && b.rb->getActivationState() == ISLAND_SLEEPING;
}

void PhysicsWorld::WakeUp(BodyId id) {
    _impl->Body(id, "WakeUp").rb->activate(true);
}

namespace {
// Inertia tensor times a vector, in world space.
btVector3 TimesInertia(const btRigidBody& rb, const btVector3& v) {
    const btMatrix3x3& basis = rb.getWorldTransform().getBasis();
    btVector3 local = v * basis;  // into the body's axes
    btVector3 inv = rb.getInvInertiaDiagLocal();
    for (int i = 0; i < 3; ++i) local[i] = inv[i] > 0 ? local[i] / inv[i] : 0;
    return basis * local;
}
}  // namespace

void PhysicsWorld::AddForce(BodyId id, Vector3 force, ForceMode mode) {
    BodyRec& b = _impl->Body(id, "AddForce");
    if (b.kinematic || !CheckFinite(force, "AddForce")) return;
    btVector3 f = ToBt(force);
    b.rb->activate(true);
    switch (mode) {
        case ForceMode::Force:
            b.rb->applyCentralForce(f);
            break;
        case ForceMode::Acceleration:
            b.rb->applyCentralForce(f * b.mass);
            break;
        case ForceMode::Impulse:
            b.rb->applyCentralImpulse(f);
            break;
        case ForceMode::VelocityChange:
            b.rb->applyCentralImpulse(f * b.mass);
            break;
    }
}

void PhysicsWorld::AddRelativeForce(BodyId id, Vector3 localForce, ForceMode mode) {
    AddForce(id, _impl->Body(id, "AddRelativeForce").pose.rotation * localForce, mode);
}

void PhysicsWorld::AddForceAtPosition(BodyId id, Vector3 force, Vector3 worldPosition, ForceMode mode) {
    BodyRec& b = _impl->Body(id, "AddForceAtPosition");
    if (b.kinematic || !CheckFinite(force, "AddForceAtPosition") ||
        !CheckFinite(worldPosition, "AddForceAtPosition"))
        return;
    btVector3 f = ToBt(force);
    btVector3 arm = ToBt(worldPosition) - b.rb->getCenterOfMassPosition();
    b.rb->activate(true);
    switch (mode) {
        case ForceMode::Force:
            b.rb->applyForce(f, arm);
            break;
        case ForceMode::Acceleration:
            b.rb->applyForce(f * b.mass, arm);
            break;
        case ForceMode::Impulse:
            b.rb->applyImpulse(f, arm);
            break;
        case ForceMode::VelocityChange:
            b.rb->applyImpulse(f * b.mass, arm);
            break;
    }
}

void PhysicsWorld::AddTorque(BodyId id, Vector3 torque, ForceMode mode) {
    BodyRec& b = _impl->Body(id, "AddTorque");
    if (b.kinematic || !CheckFinite(torque, "AddTorque")) return;
    btVector3 t = ToBt(torque);
    b.rb->activate(true);
    switch (mode) {
        case ForceMode::Force:
            b.rb->applyTorque(t);
            break;
        case ForceMode::Acceleration:
            b.rb->applyTorque(TimesInertia(*b.rb, t));
            break;
        case ForceMode::Impulse:
            b.rb->applyTorqueImpulse(t);
            break;
        case ForceMode::VelocityChange:
            b.rb->applyTorqueImpulse(TimesInertia(*b.rb, t));
            break;
    }
}

void PhysicsWorld::AddRelativeTorque(BodyId id, Vector3 localTorque, ForceMode mode) {
    AddTorque(id, _impl->Body(id, "AddRelativeTorque").pose.rotation * localTorque, mode);
}

}  // namespace Engine
