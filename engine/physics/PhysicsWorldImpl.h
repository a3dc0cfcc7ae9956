#pragma once
// The world on Bullet. Bullet runs the simulation (broad phase, contacts, solver, joints); the
// queries use Bullet's broad-phase trees to find candidates and our own exact narrow phase
// (QueryGeometry) to test them, so that their results are exact and never allocate.
//
// How our objects map onto Bullet:
// - a static collider is one btCollisionObject;
// - a body is one btRigidBody whose shape is a compound of its enabled solid colliders, placed
//   relative to the centre of mass (Bullet's body frame is the centre of mass, ours is the
//   transform's frame);
// - a trigger collider of a body is a btCollisionObject of its own that follows the body, so that
//   it reports overlaps without pushing anything (Bullet's no-response flag is per object, not per
//   child shape);
// - which objects may touch at all is decided by one pair filter (layers, kinematic and static
//   rules, collision detection off); child shapes of compounds are filtered by layer as well.
//
// Private to the physics world's own files: PhysicsWorld.cpp (settings, steps), PhysicsBodies.cpp,
// PhysicsColliders.cpp, PhysicsJoints.cpp and PhysicsQueries.cpp.

#include <btBulletDynamicsCommon.h>

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionShapes/btTriangleCallback.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>
#include <type_traits>

#include "engine/core/Errors.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/QueryGeometry.h"
#include "engine/physics/SlotArray.h"

namespace Engine {

namespace PhysicsWorldDetail {

// ---------------------------------------------------------------------------------------------
// Allocation counting: every Bullet allocation goes through these.

inline std::atomic<uint64_t> g_backendAllocations{0};

inline void* CountingAlloc(size_t size) {
    g_backendAllocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size);
}
inline void CountingFree(void* p) {
    std::free(p);
}

inline void InstallAllocatorOnce() {
    static const bool installed = [] {
        btAlignedAllocSetCustom(CountingAlloc, CountingFree);
        return true;
    }();
    (void)installed;
}

// ---------------------------------------------------------------------------------------------
// Conversions and pose arithmetic

inline btVector3 ToBt(Vector3 v) {
    return {v.x, v.y, v.z};
}
inline Vector3 FromBt(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline btQuaternion ToBt(Quaternion q) {
    return {q.x, q.y, q.z, q.w};
}
inline Quaternion FromBt(const btQuaternion& q) {
    return {q.x(), q.y(), q.z(), q.w()};
}
inline btTransform ToBt(const Pose& p) {
    return btTransform(ToBt(p.rotation), ToBt(p.position));
}

inline Pose Compose(const Pose& a, const Pose& b) {
    return {a.position + a.rotation * b.position, a.rotation * b.rotation};
}

inline bool Finite(float f) {
    return std::isfinite(f);
}
inline bool Finite(Vector3 v) {
    return Finite(v.x) && Finite(v.y) && Finite(v.z);
}
inline bool Finite(Quaternion q) {
    return Finite(q.x) && Finite(q.y) && Finite(q.z) && Finite(q.w);
}

inline Pose CleanPose(const Pose& p, const char* what) {
    if (!Finite(p.position) || !Finite(p.rotation))
        throw ArgumentError(std::string("PhysicsWorld::") + what + ": the pose is not finite");
    return {p.position, p.rotation.normalized()};
}

inline constexpr float kMinSize = 1e-4f;  // smallest extent handed to Bullet
inline constexpr float kJointErp = 0.5f;  // share of a joint's drift corrected per step
inline constexpr float kMaxQueryDistance = 1e6f;
inline const float kPairFriction = std::sqrt(0.6f);  // Bullet multiplies the two: 0.6 per pair

inline void CheckLayer(int layer, const char* what) {
    if (layer < 0 || layer > 31)
        throw ArgumentOutOfRangeError(std::string("PhysicsWorld::") + what + ": layer " +
                                      std::to_string(layer) + " is not in 0..31");
}

inline float Volume(const ShapeDesc& s) {
    const float pi = Mathf::PI;
    switch (s.type) {
        case ShapeType::Sphere:
            return 4.0f / 3.0f * pi * s.radius * s.radius * s.radius;
        case ShapeType::Box:
            return 8.0f * s.halfExtents.x * s.halfExtents.y * s.halfExtents.z;
        case ShapeType::Capsule: {
            float cyl = std::max(0.0f, s.height - 2.0f * s.radius);
            return pi * s.radius * s.radius * cyl + 4.0f / 3.0f * pi * s.radius * s.radius * s.radius;
        }
        default:
            return 0;
    }
}

inline void CheckSize(float v, const char* what) {
    if (!Finite(v) || v < 0)
        throw ArgumentOutOfRangeError(std::string("PhysicsWorld:: the ") + what +
                                      " must be finite and not negative");
}

inline ShapeDesc CleanShape(const ShapeDesc& in) {
    ShapeDesc s = in;
    switch (s.type) {
        case ShapeType::Sphere:
            CheckSize(s.radius, "sphere radius");
            s.radius = std::max(s.radius, kMinSize);
            break;
        case ShapeType::Box:
            for (int i = 0; i < 3; ++i) {
                CheckSize(s.halfExtents[i], "box half-extent");
                s.halfExtents[i] = std::max(s.halfExtents[i], kMinSize);
            }
            break;
        case ShapeType::Capsule:
            CheckSize(s.radius, "capsule radius");
            CheckSize(s.height, "capsule height");
            if (s.direction < 0 || s.direction > 2)
                throw ArgumentOutOfRangeError("PhysicsWorld:: the capsule direction must be 0, 1 or 2");
            s.radius = std::max(s.radius, kMinSize);
            s.height = std::max(s.height, 2.0f * s.radius);
            break;
        case ShapeType::Mesh: {
            if (!s.mesh || s.mesh->indices.empty())
                throw ArgumentError("PhysicsWorld:: the mesh has no triangles");
            if (s.mesh->indices.size() % 3 != 0)
                throw ArgumentError("PhysicsWorld:: the mesh's index count is not a multiple of 3");
            for (uint32_t i : s.mesh->indices)
                if (i >= s.mesh->vertices.size())
                    throw ArgumentOutOfRangeError("PhysicsWorld:: a mesh index is past the last vertex");
            for (Vector3 v : s.mesh->vertices)
                if (!Finite(v)) throw ArgumentError("PhysicsWorld:: a mesh vertex is not finite");
            break;
        }
        case ShapeType::Plane:
            break;
    }
    return s;
}

inline QueryGeometry::Solid SolidOf(const ShapeDesc& s) {
    QueryGeometry::Solid g;
    switch (s.type) {
        case ShapeType::Sphere:
            g.kind = QueryGeometry::Solid::Sphere;
            g.radius = s.radius;
            break;
        case ShapeType::Box:
            g.kind = QueryGeometry::Solid::Box;
            g.half = s.halfExtents;
            break;
        case ShapeType::Capsule:
            g.kind = QueryGeometry::Solid::Capsule;
            g.radius = s.radius;
            g.segmentHalf = std::max(0.0f, s.height * 0.5f - s.radius);
            g.axis = s.direction;
            break;
        default:
            g.kind = QueryGeometry::Solid::Plane;
            break;
    }
    return g;
}

// Owned arrays behind a static triangle mesh.
struct MeshData {
    std::vector<btScalar> vertices;
    std::vector<int> indices;
    std::unique_ptr<btTriangleIndexVertexArray> arrays;
};

inline std::unique_ptr<btCollisionShape> MakeShape(const ShapeDesc& s, std::unique_ptr<MeshData>& mesh) {
    switch (s.type) {
        case ShapeType::Sphere:
            return std::make_unique<btSphereShape>(s.radius);
        case ShapeType::Box: {
            auto box = std::make_unique<btBoxShape>(ToBt(s.halfExtents));
            float smallest = std::min({s.halfExtents.x, s.halfExtents.y, s.halfExtents.z});
            box->setMargin(std::min(0.04f, 0.2f * smallest));
            return box;
        }
        case ShapeType::Capsule: {
            float cyl = s.height - 2.0f * s.radius;
            if (s.direction == 0) return std::make_unique<btCapsuleShapeX>(s.radius, cyl);
            if (s.direction == 2) return std::make_unique<btCapsuleShapeZ>(s.radius, cyl);
            return std::make_unique<btCapsuleShape>(s.radius, cyl);
        }
        case ShapeType::Plane:
            return std::make_unique<btStaticPlaneShape>(btVector3(0, 1, 0), 0);
        case ShapeType::Mesh: {
            mesh = std::make_unique<MeshData>();
            for (Vector3 v : s.mesh->vertices) mesh->vertices.insert(mesh->vertices.end(), {v.x, v.y, v.z});
            mesh->indices.assign(s.mesh->indices.begin(), s.mesh->indices.end());
            mesh->arrays = std::make_unique<btTriangleIndexVertexArray>(
                static_cast<int>(mesh->indices.size() / 3), mesh->indices.data(),
                3 * static_cast<int>(sizeof(int)), static_cast<int>(s.mesh->vertices.size()),
                mesh->vertices.data(), 3 * static_cast<int>(sizeof(btScalar)));
            return std::make_unique<btBvhTriangleMeshShape>(mesh->arrays.get(), true);
        }
    }
    return nullptr;
}

// A 3×3 matrix for summing inertia tensors.
struct Mat3 {
    float m[3][3] = {};
    void AddRotatedDiagonal(const Quaternion& q, Vector3 d) {
        Vector3 c[3] = {q * Vector3::right(), q * Vector3::up(), q * Vector3::forward()};
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                for (int k = 0; k < 3; ++k) m[i][j] += c[k][i] * d[k] * c[k][j];
    }
    void AddPointMass(float mass, Vector3 r) {
        float r2 = r.sqrMagnitude();
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) m[i][j] += mass * ((i == j ? r2 : 0.0f) - r[i] * r[j]);
    }
};

struct ColliderRec {
    uint64_t serial = 0;
    uint64_t order = 0;
    ShapeDesc shape;
    QueryGeometry::Solid solid;
    std::unique_ptr<MeshData> mesh;
    std::unique_ptr<btCollisionShape> btShape;
    std::unique_ptr<btCollisionObject> object;  // static collider or a body's trigger; else null
    int body = -1;
    Pose local;
    Pose world;
    int layer = 0;
    bool trigger = false;
    bool enabled = true;
    bool present = false;  // in the Bullet world, or in its body's compound
    Collider* owner = nullptr;
};

struct BodyRec {
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btRigidBody> rb;
    Pose pose;
    Vector3 com;
    Vector3 inertiaPerKg{0.1f, 0.1f, 0.1f};
    float mass = 1;
    bool kinematic = false;
    bool useGravity = true;
    bool detect = true;
    bool enabled = true;
    bool present = false;
    // Put to rest: Bullet holds it as a sleeping kinematic body, so that it meets only awake
    // dynamic bodies, stays out of every island and costs no solver work until it is woken.
    bool resting = false;
    uint32_t layerBits = 0;
    std::vector<int> colliders;  // creation order
    std::vector<int> children;   // compound child index -> collider
    std::vector<int> joints;
    Rigidbody* owner = nullptr;
};

struct JointRec {
    JointType type = JointType::ConeTwist;
    std::unique_ptr<btTypedConstraint> constraint;
    // Frames in the bodies' own frames (world space when there is no second body); Bullet wants
    // them relative to the centres of mass, which move when colliders change.
    btTransform frameA = btTransform::getIdentity(), frameB = btTransform::getIdentity();
    int bodyA = -1, bodyB = -1;
    bool disableCollision = true;
    bool present = false;
};

// Narrow phase of one triangle mesh: Bullet's tree hands us the triangles near the query.
struct TriangleVisitor : btTriangleCallback {
    enum Mode { Ray, Sweep, SphereOverlap, BoxOverlap } mode = Ray;
    Vector3 o, d;
    float r = 0, maxT = 0;
    QueryGeometry::Box box;
    bool found = false;
    QueryGeometry::Hit hit;

    void processTriangle(btVector3* tri, int, int) override {
        Vector3 a = FromBt(tri[0]), b = FromBt(tri[1]), c = FromBt(tri[2]);
        QueryGeometry::Hit h;
        switch (mode) {
            case Ray:
                if (QueryGeometry::RaycastTriangle(a, b, c, o, d, maxT, h)) Keep(h);
                break;
            case Sweep:
                if (QueryGeometry::SphereCastTriangle(a, b, c, o, r, d, maxT, h)) Keep(h);
                break;
            case SphereOverlap:
                found = found || QueryGeometry::TriangleOverlapsSphere(a, b, c, o, r);
                break;
            case BoxOverlap:
                found = found || QueryGeometry::TriangleOverlapsBox(a, b, c, box);
                break;
        }
    }
    void Keep(const QueryGeometry::Hit& h) {
        if (!found || h.t < hit.t) hit = h;
        found = true;
        maxT = h.t;
    }
};

// Every pose change updates its object's bounds at once (teleports, kinematic moves, static
// colliders, and each body right after the step that moved it), because queries between steps need
// them. The pass over all bodies at the start of a step would only repeat that work.
class DynamicsWorld final : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
    void updateAabbs() override {}
    // Bullet's own, with each island's joints found in one search (PhysicsWorld.cpp).
    void solveConstraints(btContactSolverInfo& solverInfo) override;
};

}  // namespace PhysicsWorldDetail

using namespace PhysicsWorldDetail;

struct PhysicsWorld::Impl {
    // Bullet, in construction order (destroyed in reverse).
    std::unique_ptr<btDefaultCollisionConfiguration> config;
    std::unique_ptr<btCollisionDispatcher> dispatcher;
    std::unique_ptr<btDbvtBroadphase> broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
    std::unique_ptr<btDiscreteDynamicsWorld> world;

    struct PairFilter : btOverlapFilterCallback {
        Impl* impl = nullptr;
        bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
            return impl->ShouldPair(static_cast<const btCollisionObject*>(p0->m_clientObject),
                                    static_cast<const btCollisionObject*>(p1->m_clientObject));
        }
    } filter;
    Vector3 gravity;
    bool queriesHitTriggers = true;
    uint32_t collidesWith[32];
    SlotArray<ColliderRec, ColliderId> colliders;
    SlotArray<BodyRec, BodyId> bodies;
    SlotArray<JointRec, JointId> joints;
    uint64_t nextSerial = 1;

    // Contacts: pairs touching in the last step (sorted by serials) and this step's enter events.
    struct Touch {
        uint64_t lo = 0, hi = 0;
        int a = -1, b = -1;
        ContactEvent event;
    };
    std::vector<Touch> now;
    struct Pair {
        uint64_t lo = 0, hi = 0;
        int a = -1, b = -1;
        bool operator==(const Pair& o) const { return lo == o.lo && hi == o.hi; }
        bool operator<(const Pair& o) const { return lo != o.lo ? lo < o.lo : hi < o.hi; }
    };
    std::vector<Pair> touching, previous;
    std::vector<ContactEvent> events;
    std::vector<int> toWake, waking;  // resting bodies struck or left unsupported; scratch of Wake

    // Query scratch, sized when colliders are created so that queries never grow it.
    struct Found {
        float distance;
        uint64_t order;
        int collider;
        QueryGeometry::Hit hit;
    };
    // Each body as the step began: a body stopped in the step by one at rest still struck it.
    struct Before {
        bool awake = false;
        float speed2 = 0, spin2 = 0;  // (m/s)², (rad/s)²
    };
    std::vector<Before> before;
    mutable std::vector<Found> found;
    mutable std::vector<const btDbvtNode*> nodes;

    explicit Impl(const WorldSettings& s) : gravity(s.gravity), queriesHitTriggers(s.queriesHitTriggers) {
        InstallAllocatorOnce();
        for (uint32_t& row : collidesWith) row = 0xFFFFFFFFu;
        config = std::make_unique<btDefaultCollisionConfiguration>();
        // Boxes and capsules on planes get a full contact manifold in their first touching step, not
        // one point per step: they land without sinking and the landing impulse arrives in one
        // piece. (Box on box has a full manifold anyway; doing the same for every convex pair
        // costs a third of the step.)
        config->setPlaneConvexMultipointIterations(3, 3);
        dispatcher = std::make_unique<btCollisionDispatcher>(config.get());
        broadphase = std::make_unique<btDbvtBroadphase>();
        solver = std::make_unique<btSequentialImpulseConstraintSolver>();
        world =
            std::make_unique<DynamicsWorld>(dispatcher.get(), broadphase.get(), solver.get(), config.get());
        world->setGravity(btVector3(0, 0, 0));  // gravity is per body, see ApplyGravity
        world->setForceUpdateAllAabbs(false);
        world->getSolverInfo().m_numIterations = std::max(1, s.solverIterations);
        filter.impl = this;
        world->getPairCache()->setOverlapFilterCallback(&filter);
        gCompoundChildShapePairCallback = &ChildPairFilter;
        gCompoundCompoundChildShapePairCallback = &ChildPairFilter;
        nodes.reserve(1024);
    }

    ~Impl() {
        for (auto& j : joints)
            if (j.present) world->removeConstraint(j.constraint.get());
        for (auto& b : bodies)
            if (b.present) world->removeRigidBody(b.rb.get());
        for (auto& c : colliders)
            if (c.object && c.present) world->removeCollisionObject(c.object.get());
        joints.Clear();
        bodies.Clear();
        colliders.Clear();
    }

    // ---- Lookup

    ColliderRec& Col(ColliderId id, const char* what) {
        if (!colliders.Live(id))
            throw MissingObjectError(std::string("PhysicsWorld::") + what + ": the collider was destroyed");
        return colliders[id.index];
    }
    const ColliderRec& Col(ColliderId id, const char* what) const {
        return const_cast<Impl*>(this)->Col(id, what);
    }
    BodyRec& Body(BodyId id, const char* what) {
        if (!bodies.Live(id))
            throw MissingObjectError(std::string("PhysicsWorld::") + what + ": the body was destroyed");
        return bodies[id.index];
    }
    const BodyRec& Body(BodyId id, const char* what) const { return const_cast<Impl*>(this)->Body(id, what); }

    ColliderId IdOf(int c) const { return colliders.IdOf(c); }
    BodyId BodyIdOf(int b) const { return b < 0 ? BodyId{} : bodies.IdOf(b); }

    // ---- Filtering

    static bool ChildPairFilter(const btCollisionShape* s0, const btCollisionShape* s1);
    bool LayersMeet(uint32_t bits0, uint32_t bits1) const;

    struct Participant {
        int body = -1;
        bool trigger = false;
        uint32_t layerBits = 0;
    };
    Participant ParticipantOf(const btCollisionObject* o) const;

    // Static colliders meet only bodies; two solid colliders meet only if one is dynamic; triggers
    // meet anything that has a body (kinematic or not).
    bool ShouldPair(const btCollisionObject* o0, const btCollisionObject* o1) const;

    // Whether a joint that turns collisions off holds bodies a and b together. Such pairs never
    // enter the pair cache, so the narrow phase does not visit every joint of every ragdoll.
    bool Linked(int a, int b) const;

    // The Bullet objects of a body that are in the world: its rigid body and its triggers.
    template <class Fn>
    void ForEachObject(const BodyRec& b, Fn&& fn) const {
        if (b.present) fn(b.rb.get());
        for (int ci : b.colliders)
            if (colliders[ci].object && colliders[ci].present) fn(colliders[ci].object.get());
    }

    // ---- Placement of objects in the Bullet world

    bool ColliderActive(const ColliderRec& c) const;
    void UpdateColliderWorld(ColliderRec& c);
    void RemoveObject(ColliderRec& c);
    void PlaceOwnObject(int ci);

    // Recomputes a body's compound, centre of mass and inertia from its enabled solid colliders,
    // keeping the pose of its frame.
    void RebuildBody(int bi);
    void ApplyMassProps(BodyRec& b);
    void ApplyGravity(BodyRec& b);
    btTransform RigidTransform(const BodyRec& b) const;

    // Pushes the body's pose into Bullet; `teleport` also resets the pose Bullet derives kinematic
    // velocities from.
    void SetRigidTransform(BodyRec& b, bool keepInterpolation);
    void ApplyBodyFlags(BodyRec& b);

    // A body and its trigger colliders leave the world and come back, so that the pair filter sees
    // their new state (Bullet keeps existing pairs otherwise). In between, the compound is empty and
    // its colliders' shapes may be replaced.
    void TakeOut(int bi);
    void RefreshBody(int bi);
    void PutBack(int bi);
    void RefreshCollider(int ci);
    void RefreshAll();

    // Forgets that a collider was touching anything, so that it enters again when it comes back;
    // resting bodies it touched wake, as what they lay on or against is gone.
    void ForgetContacts(const ColliderRec& c);

    // ---- Rest

    // Whether the body is simulated: dynamic and not at rest.
    bool Moving(int bi) const { return bi >= 0 && !bodies[bi].kinematic && !bodies[bi].resting; }
    void Rest(int bi);
    // Ends the rest of the body and of every body jointed to it, directly or through others.
    void Wake(int bi);
    // Whether a contact of the resting body `self` with `other` ends its rest: `other` is an awake
    // body that moves, or moved as the step began, faster than `self` may sleep at.
    bool Strikes(const btCollisionObject* self, const btCollisionObject* other) const;
    bool RestingBodyObject(const btCollisionObject* o) const {
        return o->getUserIndex() < 0 && bodies[o->getUserIndex2()].resting;
    }
    bool InRestingBody(int ci) const {
        return colliders.IsAlive(ci) && colliders[ci].body >= 0 && bodies[colliders[ci].body].resting;
    }

    // ---- Joints

    void RemoveJoint(int ji);
    void PlaceJoint(int ji);
    void DestroyJointAt(int ji);

    // ---- After a step

    // Which bodies the coming step may move: the awake ones (a body may fall asleep in the very step
    // that moves it last).
    void NoteAwakeBodies();
    void ReadBackBodies();
    int ColliderOfContact(const btCollisionObject* o, int childIndex) const;
    void CollectEvents();

    // ---- Queries

    bool Queryable(const ColliderRec& c, LayerMask mask) const;

    // Walks Bullet's two broad-phase trees (moving and resting objects) and calls visit(collider)
    // for every queryable collider of a leaf whose bounds pass `meets`. `meets` may tighten as the
    // walk goes (a nearest-hit query shortens its ray).
    template <class Meets, class Visit>
    void Walk(LayerMask mask, Meets&& meets, Visit&& visit) const {
        for (const btDbvt& set : broadphase->m_sets) {
            if (!set.m_root) continue;
            nodes.clear();
            nodes.push_back(set.m_root);
            while (!nodes.empty()) {
                const btDbvtNode* n = nodes.back();
                nodes.pop_back();
                if (!meets(FromBt(n->volume.Mins()), FromBt(n->volume.Maxs()))) continue;
                if (n->isinternal()) {
                    nodes.push_back(n->childs[0]);
                    nodes.push_back(n->childs[1]);
                    continue;
                }
                auto* o = static_cast<const btCollisionObject*>(
                    static_cast<btBroadphaseProxy*>(n->data)->m_clientObject);
                int c = o->getUserIndex();
                if (c >= 0) {
                    if (Queryable(colliders[c], mask)) visit(c);
                    continue;
                }
                for (int child : bodies[o->getUserIndex2()].children)
                    if (Queryable(colliders[child], mask)) visit(child);
            }
        }
    }

    // Whether the ray from `o` with inverse direction `inv` (0 for an axis it does not move along)
    // meets the box [lo, hi] before `maxT`.
    static bool RayMeetsBox(Vector3 o, Vector3 d, Vector3 inv, Vector3 lo, Vector3 hi, float maxT);

    // Half-size of the axis-aligned bounds of an oriented box.
    static Vector3 BoxReach(const QueryGeometry::Box& box);
    const btBvhTriangleMeshShape* MeshOf(const ColliderRec& c) const;

    // A ray (r = 0) or sphere sweep against one collider, in world space.
    bool Cast(const ColliderRec& c, Vector3 o, float r, Vector3 d, float maxT, QueryGeometry::Hit& hit) const;
    bool Overlap(const ColliderRec& c, Vector3 center, float r, const QueryGeometry::Box* box) const;
    RaycastHit ToHit(const Found& f) const;
    static bool Nearer(const Found& x, const Found& y);

    // Shared by the single-hit and all-hit casts: fills `found` with every hit, sorted.
    bool CastAll(Vector3 origin, float radius, Vector3 direction, float maxDistance, LayerMask mask,
                 bool nearestOnly) const;
    int OverlapAll(Vector3 center, float radius, const QueryGeometry::Box* box, LayerMask mask) const;
    bool ValidOverlap(Vector3 center, float radius) const;

    template <class T>
    int WriteOverlaps(std::span<T> out) const {
        int n = static_cast<int>(std::min(found.size(), out.size()));
        for (int i = 0; i < n; ++i) {
            if constexpr (std::is_same_v<T, ColliderId>)
                out[i] = IdOf(found[i].collider);
            else
                out[i] = colliders[found[i].collider].owner;
        }
        return n;
    }

    bool MakeBox(Vector3 center, Vector3 half, Quaternion rotation, QueryGeometry::Box& box) const;
};

}  // namespace Engine
