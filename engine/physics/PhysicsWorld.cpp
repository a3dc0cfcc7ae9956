// The world on Bullet: its settings and its steps. How our objects map onto Bullet is written in
// PhysicsWorldImpl.h.

#include "engine/physics/PhysicsWorld.h"

#include "engine/physics/PhysicsWorldImpl.h"

namespace Engine {

ShapeDesc ShapeDesc::Sphere(float radius) {
    ShapeDesc s;
    s.type = ShapeType::Sphere;
    s.radius = radius;
    return s;
}
ShapeDesc ShapeDesc::Box(Vector3 halfExtents) {
    ShapeDesc s;
    s.type = ShapeType::Box;
    s.halfExtents = halfExtents;
    return s;
}
ShapeDesc ShapeDesc::Capsule(float radius, float height, int direction) {
    ShapeDesc s;
    s.type = ShapeType::Capsule;
    s.radius = radius;
    s.height = height;
    s.direction = direction;
    return s;
}
ShapeDesc ShapeDesc::Mesh(std::shared_ptr<const TriangleMesh> mesh) {
    ShapeDesc s;
    s.type = ShapeType::Mesh;
    s.mesh = std::move(mesh);
    return s;
}
ShapeDesc ShapeDesc::Plane() {
    ShapeDesc s;
    s.type = ShapeType::Plane;
    return s;
}

PhysicsWorld::PhysicsWorld(const WorldSettings& settings) : _impl(std::make_unique<Impl>(settings)) {}
PhysicsWorld::~PhysicsWorld() = default;

uint64_t PhysicsWorld::BackendAllocations() {
    return g_backendAllocations.load(std::memory_order_relaxed);
}

// ---- Settings

Vector3 PhysicsWorld::gravity() const {
    return _impl->gravity;
}

void PhysicsWorld::SetGravity(Vector3 gravity) {
    if (!Finite(gravity)) throw ArgumentError("PhysicsWorld::SetGravity: the gravity is not finite");
    _impl->gravity = gravity;
    for (int bi = 0; bi < _impl->bodies.size(); ++bi)
        if (_impl->bodies.IsAlive(bi)) _impl->ApplyGravity(_impl->bodies[bi]);
}

bool PhysicsWorld::queriesHitTriggers() const {
    return _impl->queriesHitTriggers;
}
void PhysicsWorld::SetQueriesHitTriggers(bool value) {
    _impl->queriesHitTriggers = value;
}

void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
    CheckLayer(a, "IgnoreLayerCollision");
    CheckLayer(b, "IgnoreLayerCollision");
    if (GetIgnoreLayerCollision(a, b) == ignore) return;
    auto set = [&](int row, int col) {
        if (ignore)
            _impl->collidesWith[row] &= ~(1u << col);
        else
            _impl->collidesWith[row] |= 1u << col;
    };
    set(a, b);
    set(b, a);
    _impl->RefreshAll();
}

bool PhysicsWorld::GetIgnoreLayerCollision(int a, int b) const {
    CheckLayer(a, "GetIgnoreLayerCollision");
    CheckLayer(b, "GetIgnoreLayerCollision");
    return (_impl->collidesWith[a] >> b & 1u) == 0;
}

// ---- Simulation

void PhysicsWorld::Step(float dt) {
    if (!(dt > 0) || !Finite(dt)) {
        Log::Warning("PhysicsWorld::Step: the step must be above 0 seconds; nothing was simulated");
        _impl->events.clear();
        return;
    }
    _impl->NoteAwakeBodies();
    _impl->world->stepSimulation(dt, 0, dt);
    _impl->ReadBackBodies();
    _impl->CollectEvents();
}

std::span<const ContactEvent> PhysicsWorld::Events() const {
    return _impl->events;
}

}  // namespace Engine
