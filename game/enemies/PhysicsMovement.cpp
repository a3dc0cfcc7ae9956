/*
 * Steers a rigid body by rewriting its velocity on physics steps until it is close enough to the
 * stored destination. SetDestination and Move only set state; FixedUpdate does the driving, and on
 * arrival sets the reached flag and calls Stop.
 */
#include "game/enemies/PhysicsMovement.h"

#include "engine/anim/RagdollPuppet.h"
#include "engine/core/Clock.h"
#include "engine/physics/Physics.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Instantiate.h"

namespace Enemies {

using Engine::Vector3;

void PhysicsMovement::Awake() {
    Engine::Collider* own = _collider.get();
    if (!own) return;
    int layer = own->gameObject()->layer();
    std::vector<Engine::RagdollPuppet*> puppets;
    gameObject()->GetComponentsInChildren(puppets, true);
    std::vector<Engine::Collider*> colliders;
    for (Engine::RagdollPuppet* puppet : puppets)
        for (int i = 0; i < puppet->muscleCount(); ++i)
            if (Engine::Rigidbody* rb = puppet->muscle(i).rigidbody.get()) {
                colliders.clear();
                rb->gameObject()->GetComponents(colliders);
                // A muscle on the walker's own layer is skipped, since ignoring that pair would
                // let walkers pass through one another.
                for (Engine::Collider* c : colliders)
                    if (c->gameObject()->layer() != layer)
                        Engine::Physics::IgnoreLayerCollision(layer, c->gameObject()->layer());
            }
}

void PhysicsMovement::SetDestination(Vector3 dest) {
    _run._destReached = false;
    _run._dest = dest;
    SetHasDestination(true);
    Move();
}

void PhysicsMovement::Move() {
    if (!HasDestination()) return;
    IsMoving.SetValue(true);
    _run._destReached = false;
}

void PhysicsMovement::Stop() {
    if (Engine::Rigidbody* rb = _rigidbody.get()) rb->SetVelocity(Vector3::zero());
    IsMoving.SetValue(false);
}

void PhysicsMovement::DisablePhysics() {
    if (Engine::Rigidbody* rb = _rigidbody.get()) rb->SetIsKinematic(true);
    if (Engine::Collider* c = _collider.get()) c->SetEnabled(false);
}

void PhysicsMovement::FixedUpdate() {
    Engine::Rigidbody* rb = _rigidbody.get();
    if (!rb) return;
    // Done before the moving test, so a standing body is kept from spinning too; a kinematic one
    // is left alone.
    if (!rb->isKinematic()) rb->SetAngularVelocity(Vector3::zero());
    if (!IsMoving.Value()) return;
    float dt = Engine::Clock::Main().fixedDeltaTime();
    Vector3 p = rb->position();
    if (Vector3::Distance(p, _run._dest) <= _stoppingDistance) {
        _run._destReached = true;
        Stop();
        return;
    }
    Vector3 to = _run._dest - p;
    Vector3 dir = Vector3(to.x, 0, to.z).normalized();
    Vector3 v = dir * CurrentSpeed();
    // At speed 4 along x while falling at 3, the velocity becomes (4, -3, 0).
    v.y = rb->velocity().y;
    rb->SetVelocity(v);
    Engine::Transform* t = transform();
    // A rotation speed of 5 and a 0.02 s step shift the axis by at most 0.1.
    Vector3 forward = Vector3::MoveTowards(t->forward(), dir, _rotationSpeed * dt);
    // A forward axis of almost zero length gives no direction to face.
    if (forward.sqrMagnitude() > 1e-10f) t->SetForward(forward);
}

}  // namespace Enemies
