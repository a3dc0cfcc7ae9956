/*
 * Switches a shard between riding along and flying free, and passes pushes on to its rigidbody; a
 * missing rigidbody or collider is skipped.
 */
#include "game/enemies/EnemyShard.h"

#include "engine/scene/Instantiate.h"

namespace Enemies {

void EnemyShard::TogglePhysics(bool state) {
    if (Engine::Rigidbody* rb = _rigidbody.get()) rb->SetIsKinematic(!state);
    if (Engine::Collider* c = _collider.get()) c->SetEnabled(state);
}

// A kinematic body does not react to forces, so TogglePhysics(true) has to come first.
void EnemyShard::AddForce(Engine::Vector3 force, Engine::ForceMode mode) {
    if (Engine::Rigidbody* rb = _rigidbody.get()) rb->AddForce(force, mode);
}

void EnemyShard::AddTorque(Engine::Vector3 torque, Engine::ForceMode mode) {
    if (Engine::Rigidbody* rb = _rigidbody.get()) rb->AddTorque(torque, mode);
}

}  // namespace Enemies
