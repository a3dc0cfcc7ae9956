#pragma once
// Plain values of the physics world: handles, descriptions of shapes, bodies, colliders and joints,
// query hits and contact events. Units: metres, seconds, kilograms, degrees for joint limits.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Math.h"

namespace Engine {

// Scene components that own world colliders and bodies; null for objects made straight on a world.
class Collider;
class Rigidbody;
class Transform;

// Handles into a PhysicsWorld. A handle whose object was destroyed never becomes valid again: the
// generation of its slot no longer matches.
template <class Tag>
struct PhysicsHandle {
    uint32_t index = 0;
    uint32_t generation = 0;
    bool IsValid() const { return generation != 0; }
    bool operator==(const PhysicsHandle&) const = default;
};
using ColliderId = PhysicsHandle<struct ColliderTag>;
using BodyId = PhysicsHandle<struct BodyTag>;
using JointId = PhysicsHandle<struct JointTag>;

struct Pose {
    Vector3 position;
    Quaternion rotation;
};

// How AddForce and AddTorque read their vector: Force (N) and Acceleration (m/s²) act over the next
// step; Impulse (N·s) and VelocityChange (m/s) change the velocity at once. Acceleration and
// VelocityChange ignore the mass.
enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

enum class ShapeType { Sphere, Box, Capsule, Mesh, Plane };

// Triangles of a static mesh in the collider's own frame: three indices per triangle.
struct TriangleMesh {
    std::vector<Vector3> vertices;
    std::vector<uint32_t> indices;
};

// A collider's shape in its own frame, sized in world units (scale is already applied).
// Plane: the frame's x-z plane, solid below (toward local -y); only for static colliders.
// Mesh: two-sided triangles; only for static colliders.
struct ShapeDesc {
    ShapeType type = ShapeType::Sphere;
    float radius = 0.5f;                       // sphere, capsule
    float height = 2.0f;                       // capsule: whole length with both caps
    int direction = 1;                         // capsule axis: 0 = x, 1 = y, 2 = z
    Vector3 halfExtents{0.5f, 0.5f, 0.5f};     // box
    std::shared_ptr<const TriangleMesh> mesh;  // mesh

    static ShapeDesc Sphere(float radius);
    static ShapeDesc Box(Vector3 halfExtents);
    static ShapeDesc Capsule(float radius, float height, int direction = 1);
    static ShapeDesc Mesh(std::shared_ptr<const TriangleMesh> mesh);
    static ShapeDesc Plane();
};

struct BodyDesc {
    Pose pose;                 // of the body's own frame (its transform), world space
    float mass = 1.0f;         // kg, above 0
    bool isKinematic = false;  // moved only by its pose, pushes dynamic bodies, feels no forces
    bool useGravity = true;
    bool detectCollisions = true;  // off: the body passes through everything and reports nothing
    bool enabled = true;           // off: the body and its colliders leave the simulation and queries
    float linearDamping = 0.0f;    // fraction of linear velocity lost per second, 0..1
    float angularDamping = 0.05f;  // fraction of angular velocity lost per second, 0..1
    Rigidbody* owner = nullptr;
};

struct ColliderDesc {
    ShapeDesc shape;
    BodyId body;    // the body it belongs to; invalid for a static collider
    Pose pose;      // relative to the body's frame when attached, else world space
    int layer = 0;  // 0..31
    bool isTrigger = false;
    bool enabled = true;
    uint64_t id = 0;  // order key for equal distances in queries; 0 = the world's creation counter
    Collider* owner = nullptr;
};

enum class JointType { Hinge, ConeTwist };

// A joint holds `body` to `connectedBody` (or to the world when that is invalid) at an anchor.
// Frames are given in `body`'s own frame; the joint is at rest in the poses the bodies have when it
// is created.
struct JointDesc {
    JointType type = JointType::ConeTwist;
    BodyId body;
    BodyId connectedBody;
    Vector3 anchor;                     // body frame
    Vector3 axis = Vector3::right();    // hinge axis, or the twist axis of a cone-twist joint
    Vector3 swingAxis = Vector3::up();  // cone-twist: axis of the first swing limit
    float lowTwistLimit = -20.0f;       // degrees: hinge low/high, or the twist range
    float highTwistLimit = 70.0f;
    float swing1Limit = 40.0f;     // cone-twist: about swingAxis, degrees
    float swing2Limit = 40.0f;     // cone-twist: about axis × swingAxis, degrees
    bool enableCollision = false;  // whether the two linked bodies collide
};

// One hit of a ray, sweep or overlap query. `point` lies on the collider's surface, `normal` is the
// unit surface normal there, facing the query; `distance` runs along the query's direction from its
// origin.
struct RaycastHit {
    Vector3 point;
    Vector3 normal;
    float distance = 0;
    ColliderId colliderId;
    BodyId bodyId;
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;

    // The transform of the collider hit; null for bare world colliders.
    Transform* transform() const;
};

// A contact as seen from one collider of a pair: `point` lies on the other collider's surface,
// `normal` points from the other collider toward this one, `separation` is negative when they
// overlap.
struct ContactPoint {
    Vector3 point;
    Vector3 normal;
    float separation = 0;
};

enum class ContactKind { CollisionEnter, TriggerEnter };

// A pair of colliders that began to touch in the last step. Told from `a`'s side; `b` sees the
// normals flipped, the points on `a`'s surface and the impulse negated. Collision enters carry the
// total normal impulse the solver applied to `a` in that first touching step (N·s) and up to four
// contact points; trigger enters carry neither.
struct ContactEvent {
    ContactKind kind = ContactKind::CollisionEnter;
    ColliderId a, b;
    Collider* ownerA = nullptr;
    Collider* ownerB = nullptr;
    Vector3 impulse;
    int contactCount = 0;
    std::array<ContactPoint, 4> contacts{};

    // The contact `i` as seen from `b`.
    ContactPoint FlippedContact(int i) const {
        const ContactPoint& c = contacts[i];
        return {c.point + c.normal * c.separation, -c.normal, c.separation};
    }
};

}  // namespace Engine
