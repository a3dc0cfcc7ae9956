/*
 * A static front for the one world that PhysicsScene holds. Queries first sync the scene into the
 * world and then ask it, while settings go straight through. Nothing is kept here, so calls follow
 * whichever world is current.
 */
#include "engine/physics/Physics.h"

#include "engine/core/ModuleState.h"
#include "engine/physics/PhysicsScene.h"

namespace Engine {

PhysicsWorld& Physics::world() {
    // Fetched on each call because Reset puts a fresh world in place; a reference should not be
    // kept across it.
    return PhysicsScene::World();
}
void Physics::Reset(const WorldSettings& settings) {
    PhysicsScene::Reset(settings);
}

Vector3 Physics::gravity() {
    return world().gravity();
}
void Physics::SetGravity(Vector3 g) {
    world().SetGravity(g);
}
bool Physics::queriesHitTriggers() {
    return world().queriesHitTriggers();
}
void Physics::SetQueriesHitTriggers(bool value) {
    world().SetQueriesHitTriggers(value);
}
void Physics::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
    world().IgnoreLayerCollision(layer1, layer2, ignore);
}
bool Physics::GetIgnoreLayerCollision(int layer1, int layer2) {
    return world().GetIgnoreLayerCollision(layer1, layer2);
}

bool Physics::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance,
                      LayerMask layerMask) {
    // Without this the ray would test the poses of the last sync or step, and miss an object moved
    // since.
    PhysicsScene::Sync();
    return world().Raycast(origin, direction, maxDistance, layerMask, hit);
}
bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, LayerMask layerMask) {
    // The other overload does the sync.
    return Raycast(ray.origin, ray.direction, hit, maxDistance, layerMask);
}
bool Physics::SphereCast(Vector3 origin, float radius, Vector3 direction, RaycastHit& hit, float maxDistance,
                         LayerMask layerMask) {
    PhysicsScene::Sync();
    return world().SphereCast(origin, radius, direction, maxDistance, layerMask, hit);
}
int Physics::SphereCastNonAlloc(Vector3 origin, float radius, Vector3 direction,
                                std::span<RaycastHit> results, float maxDistance, LayerMask layerMask) {
    PhysicsScene::Sync();
    // The result is the number of entries filled in `results`; entries past it still hold whatever
    // the caller had there.
    return world().SphereCastAll(origin, radius, direction, maxDistance, layerMask, results);
}
int Physics::OverlapSphereNonAlloc(Vector3 position, float radius, std::span<Collider*> results,
                                   LayerMask layerMask) {
    PhysicsScene::Sync();
    return world().OverlapSphere(position, radius, layerMask, results);
}
int Physics::OverlapBoxNonAlloc(Vector3 center, Vector3 halfExtents, std::span<Collider*> results,
                                Quaternion orientation, LayerMask layerMask) {
    PhysicsScene::Sync();
    return world().OverlapBox(center, halfExtents, orientation, layerMask, results);
}

void Physics::SyncTransforms() {
    PhysicsScene::Sync();
}

void Physics::Simulate(float dt) {
    // Messages go out only once the step is over, so a handler that destroys or moves objects does
    // not do so in the middle of it.
    PhysicsScene::Step(dt);
    PhysicsScene::Dispatch();
}

namespace {
// Registered while the program's statics are initialised; the bool exists only to run that call.
// The hook resets with default WorldSettings, so gravity and ignored layer pairs set by a game do
// not carry over.
[[maybe_unused]] const bool g_resetRegistered =
    ModuleState::AddResetHook(ModuleState::ResetStage::Modules, [] { Physics::Reset(); });
}  // namespace

}  // namespace Engine
