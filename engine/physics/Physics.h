#pragma once
// Physics: the scene's physics world and the queries the game makes against it.
//
// Every query first brings the world up to date with the scene (transforms moved, objects switched
// on or off, layers changed), so it sees what the scene shows right now. Results follow the rules of
// PhysicsWorld: caller buffers are never overrun and their tail is left alone, hits come nearest
// first (ties by collider id), disabled colliders and layers outside the mask are skipped, triggers
// count when queriesHitTriggers says so (default true), a ray that starts inside a collider does not
// hit it, and a sweep that starts overlapping a collider reports it at distance 0 with the sweep's
// origin as the point and the reversed direction as the normal.
//
// The runtime steps the world in its fixed-step phase (InstallEngineModules): bring the world up to date, one
// step of fixedDeltaTime, dynamic bodies write their transforms, then collision and trigger messages
// are delivered (collected first, then dispatched, so handlers may change the scene freely).

#include <limits>
#include <span>

#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/PhysicsWorld.h"

namespace Engine {

class Collider;

class Physics {
public:
    static constexpr float Infinity = std::numeric_limits<float>::infinity();

    // The world of the running scene (made on first use).
    static PhysicsWorld& world();
    // A fresh world with `settings`; every component must have left the old one (a new runtime).
    static void Reset(const WorldSettings& settings = {});

    static Vector3 gravity();
    static void SetGravity(Vector3 g);
    static bool queriesHitTriggers();
    static void SetQueriesHitTriggers(bool value);
    static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layer1, int layer2);

    // Nearest hit along a ray (direction need not be unit length), up to maxDistance metres.
    static bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance = Infinity,
                        LayerMask layerMask = LayerMask::All());
    static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = Infinity,
                        LayerMask layerMask = LayerMask::All());
    // First collider a sphere of `radius` meets when swept from `origin`.
    static bool SphereCast(Vector3 origin, float radius, Vector3 direction, RaycastHit& hit,
                           float maxDistance = Infinity, LayerMask layerMask = LayerMask::All());
    // Every collider the sweep meets, nearest first, at most results.size(); returns the count.
    static int SphereCastNonAlloc(Vector3 origin, float radius, Vector3 direction,
                                  std::span<RaycastHit> results, float maxDistance = Infinity,
                                  LayerMask layerMask = LayerMask::All());
    static int OverlapSphereNonAlloc(Vector3 position, float radius, std::span<Collider*> results,
                                     LayerMask layerMask = LayerMask::All());
    // Box of half-sizes `halfExtents` along the axes of `orientation`.
    static int OverlapBoxNonAlloc(Vector3 center, Vector3 halfExtents, std::span<Collider*> results,
                                  Quaternion orientation = Quaternion::identity(),
                                  LayerMask layerMask = LayerMask::All());

    // Pushes scene changes into the world now (queries and steps do it themselves).
    static void SyncTransforms();
    // One physics step of `dt` seconds with its messages, outside the runtime's loop (tools, tests).
    static void Simulate(float dt);
};

}  // namespace Engine
