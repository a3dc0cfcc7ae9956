#pragma once
// The rigid-body world: bodies, colliders, joints, a fixed-step simulation with collision and trigger
// enter events, and ray, sweep and overlap queries.
//
// Semantics the game relies on:
// - Deterministic: the same calls in the same order give the same results bit for bit. Nothing is
//   keyed by address; bodies and colliders are walked in creation order.
// - Poses set between steps (teleports, kinematic moves, static colliders) are seen at once by
//   queries and by the next step.
// - Queries write into caller-owned buffers, never more than the buffer holds; entries past the
//   returned count are left as they were. Hits are sorted by distance, then by collider id, so when
//   there are more hits than room the nearest are kept. Queries do not allocate.
// - Queries skip disabled colliders and bodies, colliders outside the layer mask and, unless
//   QueriesHitTriggers, trigger colliders. A ray that starts inside a solid collider does not hit
//   it. A sweep whose start sphere already overlaps a collider reports it at distance 0, with the
//   sweep's origin as the point and the reversed direction as the normal. Overlap hits are ordered
//   by the distance from the query's centre to the collider's position.
// - Flat faces (boxes, planes, mesh triangles) give exact normals in queries: a ray straight down on
//   level ground reports (0, 1, 0) exactly.
// - Enter events of one step are told once per pair of colliders, when the pair begins to touch;
//   the pair enters again after it has separated for at least one step.
// - A body's centre of mass is the volume-weighted centre of its solid colliders; its pose is the
//   pose of its own frame, which need not be the centre of mass.

#include <cstdint>
#include <memory>
#include <span>

#include "engine/core/Math.h"
#include "engine/physics/PhysicsTypes.h"

namespace Engine {

struct WorldSettings {
    Vector3 gravity{0, -9.81f, 0};  // m/s²
    int solverIterations = 6;       // per step; more is stiffer and slower
    bool queriesHitTriggers = true;
};

class PhysicsWorld {
public:
    explicit PhysicsWorld(const WorldSettings& settings = {});
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // ---- Settings
    Vector3 gravity() const;
    void SetGravity(Vector3 gravity);
    bool queriesHitTriggers() const;
    void SetQueriesHitTriggers(bool value);
    // Whether colliders on layers a and b pass through each other (both 0..31). All pairs collide
    // by default.
    void IgnoreLayerCollision(int a, int b, bool ignore = true);
    bool GetIgnoreLayerCollision(int a, int b) const;

    // ---- Bodies. Operations on a destroyed body throw MissingObjectError.
    BodyId CreateBody(const BodyDesc& desc);
    // Its colliders stay as static colliders where they are; its joints are destroyed.
    void DestroyBody(BodyId body);
    bool IsValid(BodyId body) const;
    Rigidbody* Owner(BodyId body) const;
    bool IsEnabled(BodyId body) const;
    void SetEnabled(BodyId body, bool enabled);
    Pose GetPose(BodyId body) const;
    // Teleports the body: a dynamic body keeps its velocity, a kinematic body gets none from the jump.
    void SetPose(BodyId body, Pose pose);
    // Kinematic bodies only: the pose to reach by the end of the next step; the body moves there at
    // the matching velocity and pushes dynamic bodies in its way. Queries see the new pose at once.
    void MoveKinematic(BodyId body, Pose pose);
    Vector3 GetVelocity(BodyId body) const;  // m/s of the centre of mass
    void SetVelocity(BodyId body, Vector3 velocity);
    Vector3 GetAngularVelocity(BodyId body) const;  // rad/s
    void SetAngularVelocity(BodyId body, Vector3 angularVelocity);
    float GetMass(BodyId body) const;
    // Mass in kg; values that are not above 0 are replaced by 1e-7 with a warning.
    void SetMass(BodyId body, float mass);
    Vector3 GetWorldCenterOfMass(BodyId body) const;
    bool IsKinematic(BodyId body) const;
    void SetKinematic(BodyId body, bool kinematic);
    bool GetUseGravity(BodyId body) const;
    void SetUseGravity(BodyId body, bool useGravity);
    bool GetDetectCollisions(BodyId body) const;
    void SetDetectCollisions(BodyId body, bool detect);
    void SetDamping(BodyId body, float linear, float angular);
    // Speeds below which a body may fall asleep once it has stayed under both for two seconds:
    // m/s and rad/s, 0.8 and 1 by default.
    void SetSleepThresholds(BodyId body, float linear, float angular);
    // Asleep in Bullet's sense (its whole island came to rest) or put to rest.
    bool IsSleeping(BodyId body) const;
    // Wakes the body, and a body put to rest together with every body jointed to it.
    void WakeUp(BodyId body);
    // Puts a dynamic body to rest where it is, at once and on its own (a sleeping island needs every
    // body in it to be slow, so one trembling limb keeps a whole heap awake): it stops, keeps no
    // neighbour awake, meets only awake dynamic and kinematic bodies and costs no solver work. The
    // rest ends, for the body and the bodies jointed to it, at a force, a velocity, a teleport or
    // WakeUp, when an awake body touches it that moves (or moved as the step began) faster than
    // the resting body may sleep at, or when a collider it touched is destroyed or switched off. Pairs it was
    // touching stay touching meanwhile (no new enter events when it wakes where it lay). Kinematic and
    // disabled bodies are left as they are.
    void PutToRest(BodyId body);

    // Forces on dynamic bodies (kinematic bodies ignore them). Every call wakes the body.
    void AddForce(BodyId body, Vector3 force, ForceMode mode = ForceMode::Force);
    void AddRelativeForce(BodyId body, Vector3 localForce, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(BodyId body, Vector3 force, Vector3 worldPosition,
                            ForceMode mode = ForceMode::Force);
    void AddTorque(BodyId body, Vector3 torque, ForceMode mode = ForceMode::Force);
    void AddRelativeTorque(BodyId body, Vector3 localTorque, ForceMode mode = ForceMode::Force);

    // ---- Colliders. Operations on a destroyed collider throw MissingObjectError; meshes and planes
    // on bodies, bad sizes and layers outside 0..31 throw ArgumentError/ArgumentOutOfRangeError.
    ColliderId CreateCollider(const ColliderDesc& desc);
    void DestroyCollider(ColliderId collider);
    bool IsValid(ColliderId collider) const;
    Collider* Owner(ColliderId collider) const;
    BodyId GetBody(ColliderId collider) const;
    bool IsEnabled(ColliderId collider) const;
    void SetEnabled(ColliderId collider, bool enabled);
    bool IsTrigger(ColliderId collider) const;
    void SetTrigger(ColliderId collider, bool isTrigger);
    int GetLayer(ColliderId collider) const;
    void SetLayer(ColliderId collider, int layer);
    // Body-relative for attached colliders, else world space.
    Pose GetLocalPose(ColliderId collider) const;
    void SetLocalPose(ColliderId collider, Pose pose);
    Pose GetWorldPose(ColliderId collider) const;
    void SetShape(ColliderId collider, const ShapeDesc& shape);

    // ---- Joints
    JointId CreateJoint(const JointDesc& desc);
    void DestroyJoint(JointId joint);
    bool IsValid(JointId joint) const;

    // ---- Simulation
    // Advances by one fixed step of `dt` seconds (typically 0.02) and collects the step's events.
    void Step(float dt);
    // Enter events of the last step, ordered by the ids of their colliders.
    std::span<const ContactEvent> Events() const;

    // ---- Queries. `direction` need not be unit length; a zero direction finds nothing.
    bool Raycast(Vector3 origin, Vector3 direction, float maxDistance, LayerMask mask, RaycastHit& hit) const;
    bool SphereCast(Vector3 origin, float radius, Vector3 direction, float maxDistance, LayerMask mask,
                    RaycastHit& hit) const;
    int SphereCastAll(Vector3 origin, float radius, Vector3 direction, float maxDistance, LayerMask mask,
                      std::span<RaycastHit> hits) const;
    int OverlapSphere(Vector3 center, float radius, LayerMask mask, std::span<ColliderId> out) const;
    int OverlapSphere(Vector3 center, float radius, LayerMask mask, std::span<Collider*> out) const;
    // Box of half-sizes `halfExtents` along the axes of `rotation`.
    int OverlapBox(Vector3 center, Vector3 halfExtents, Quaternion rotation, LayerMask mask,
                   std::span<ColliderId> out) const;
    int OverlapBox(Vector3 center, Vector3 halfExtents, Quaternion rotation, LayerMask mask,
                   std::span<Collider*> out) const;

    // Heap allocations made by the physics backend since the process started; tests use it to show
    // that queries and steady steps do not allocate.
    static uint64_t BackendAllocations();

    struct Impl;

private:
    std::unique_ptr<Impl> _impl;
};

}  // namespace Engine
