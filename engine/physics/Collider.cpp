/*
 * Turns the size fields of collider components into shapes for the physics world. The lifecycle
 * hooks and the setters never touch that world themselves: they hand the collider to PhysicsScene.
 * A setter stores its field first and calls Reshape last. BuildShape works from the current fields
 * and the object's scale, and the centre travels apart from the shape, through localCenter.
 */
#include "engine/physics/Collider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Errors.h"
#include "engine/physics/PhysicsScene.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"

namespace Engine {

namespace {
// Zero passes; NaN, infinity and negatives throw. Setters call this before they store anything, so
// a refused value leaves the collider as it was.
float CheckedSize(float v, const char* what) {
    if (!std::isfinite(v) || v < 0)
        throw ArgumentOutOfRangeError(std::string("Collider:: the ") + what +
                                      " must be finite and not negative");
    return v;
}
// A mirrored object has negative scale, but a size must not: (-2, 1, 1) becomes (2, 1, 1).
Vector3 Abs(Vector3 v) {
    return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)};
}
}  // namespace

void Collider::OnEnable() {
    PhysicsScene::Enable(*this);
}
void Collider::OnDisable() {
    PhysicsScene::Disable(*this);
}
void Collider::OnDestroy() {
    PhysicsScene::Destroy(*this);
}
void Collider::Reshape() {
    PhysicsScene::Reshape(*this);
}

void Collider::SetIsTrigger(bool value) {
    if (_isTrigger == value) return;
    _isTrigger = value;
    Reshape();
}

Rigidbody* Collider::attachedRigidbody() const {
    // The binding's body counts only while the collider is registered and active; otherwise the
    // search runs afresh. A destroyed body reads as none.
    if (_bind.registered && isActiveAndEnabled())
        return _bind.body && !_bind.body->IsDestroyed() ? _bind.body : nullptr;
    return PhysicsScene::FindAttached(*this);
}

Transform* RaycastHit::transform() const {
    return collider ? collider->transform() : nullptr;
}

GameObject* Collision::gameObject() const {
    return collider ? collider->gameObject() : nullptr;
}
Transform* Collision::transform() const {
    return collider ? collider->transform() : nullptr;
}

// ---- Sphere

void SphereCollider::SetRadius(float r) {
    _radius = CheckedSize(r, "sphere radius");
    Reshape();
}
void SphereCollider::SetCenter(Vector3 c) {
    _center = c;
    Reshape();
}
ShapeDesc SphereCollider::BuildShape(Vector3 scale) const {
    Vector3 s = Abs(scale);
    // A sphere cannot stretch, so the largest axis wins: radius 0.5 at scale (1, 3, 2) gives 1.5.
    return ShapeDesc::Sphere(_radius * std::max({s.x, s.y, s.z}));
}

// ---- Box

void BoxCollider::SetSize(Vector3 s) {
    for (int i = 0; i < 3; ++i) CheckedSize(s[i], "box size");
    _size = s;
    Reshape();
}
void BoxCollider::SetCenter(Vector3 c) {
    _center = c;
    Reshape();
}
ShapeDesc BoxCollider::BuildShape(Vector3 scale) const {
    // The shape takes half sizes: size (2, 4, 1) at scale (1, -2, 1) gives (1, 4, 0.5).
    return ShapeDesc::Box(Vector3::Scale(_size, Abs(scale)) * 0.5f);
}

// ---- Capsule

void CapsuleCollider::SetRadius(float r) {
    _radius = CheckedSize(r, "capsule radius");
    Reshape();
}
void CapsuleCollider::SetHeight(float h) {
    _height = CheckedSize(h, "capsule height");
    Reshape();
}
void CapsuleCollider::SetDirection(int d) {
    if (d < 0 || d > 2) throw ArgumentOutOfRangeError("CapsuleCollider:: the direction must be 0, 1 or 2");
    _direction = d;
    Reshape();
}
void CapsuleCollider::SetCenter(Vector3 c) {
    _center = c;
    Reshape();
}
ShapeDesc CapsuleCollider::BuildShape(Vector3 scale) const {
    Vector3 s = Abs(scale);
    float across = 0;
    // The radius follows the larger of the two axes across the capsule, the height its own axis.
    // With direction 1 and scale (2, 3, 1), radius 0.5 and height 2 become 1 and 6.
    for (int i = 0; i < 3; ++i)
        if (i != _direction) across = std::max(across, s[i]);
    return ShapeDesc::Capsule(_radius * across, _height * s[_direction], _direction);
}

// ---- Mesh

void MeshCollider::SetSharedMesh(std::shared_ptr<const TriangleMesh> mesh) {
    _mesh = std::move(mesh);
    Reshape();
}
namespace {
std::shared_ptr<const TriangleMesh> TrianglesOf(const Mesh* mesh) {
    if (!mesh) return nullptr;
    auto triangles = std::make_shared<TriangleMesh>();
    for (const MeshVertex& v : mesh->vertices()) triangles->vertices.push_back(v.position);
    triangles->indices = mesh->indices();
    return triangles;
}
}  // namespace

void MeshCollider::SetMesh(const Mesh* mesh) {
    // Set before the reshape; with null both sources are then empty, so BuildShape finds nothing
    // to refill from.
    _asset = Assets::AssetRef<Mesh>(mesh);
    SetSharedMesh(TrianglesOf(mesh));
}
ShapeDesc MeshCollider::BuildShape(Vector3 scale) const {
    // A mesh read from the pack becomes triangles when the collider first enters the world.
    if (!_mesh && _asset) _mesh = TrianglesOf(_asset.get());
    if (!_mesh || scale.ExactlyEquals(Vector3::one())) return ShapeDesc::Mesh(_mesh);
    // Scaled copies are kept, so that moving the object does not rebuild the mesh's tree.
    if (_scaledFrom != _mesh || !_scaledBy.ExactlyEquals(scale)) {
        // Copied because the source is const and may be shared. The sign of the scale is kept
        // here, so a mirrored object gets mirrored triangles.
        auto scaled = std::make_shared<TriangleMesh>(*_mesh);
        for (Vector3& v : scaled->vertices) v = Vector3::Scale(v, scale);
        _scaled = std::move(scaled);
        _scaledFrom = _mesh;
        _scaledBy = scale;
    }
    return ShapeDesc::Mesh(_scaled);
}

// ---- Plane

ShapeDesc PlaneCollider::BuildShape(Vector3) const {
    return ShapeDesc::Plane();
}

}  // namespace Engine
