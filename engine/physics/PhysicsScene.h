#pragma once
// The binding between scene components (Rigidbody, Collider) and the physics world: registration,
// keeping the world up to date with the scene, writing dynamic bodies back to their transforms and
// delivering contact messages. Engine-internal; the game uses Physics and the components.

#include "engine/physics/PhysicsWorld.h"

namespace Engine {

class Collider;
class Rigidbody;

class PhysicsScene {
public:
    static PhysicsWorld& World();
    static void Reset(const WorldSettings& settings);

    // Brings every registered component's world object up to date with its object.
    static void Sync();
    // Sync, one step, dynamic bodies write their transforms; the step's events wait for Dispatch.
    static void Step(float dt);
    // Delivers the events of the last step to the components of the objects involved.
    static void Dispatch();

    static void Enable(Rigidbody& body);
    static void Disable(Rigidbody& body);
    static void Destroy(Rigidbody& body);
    static void Enable(Collider& collider);
    static void Disable(Collider& collider);
    static void Destroy(Collider& collider);
    // Shape or trigger settings changed.
    static void Reshape(Collider& collider);
    // The enabled rigidbody on the collider's object or its nearest ancestor.
    static Rigidbody* FindAttached(const Collider& collider);
    // Whether the body or collider is bound in the current world.
    static bool IsBound(const Rigidbody& body);
    static bool IsBound(const Collider& collider);
};

}  // namespace Engine
