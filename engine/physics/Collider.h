#pragma once
// Collider components: a shape on a GameObject, bound to the scene's physics world. A collider takes
// its layer from its object and its pose and scale from its transform. It belongs to the nearest
// Rigidbody on its object or an ancestor (attachedRigidbody), so colliders on child objects of a
// body form one compound body; without one it is static. It leaves the world while its object is
// inactive or it is disabled, and is removed when destroyed.
//
// Contact messages: after each physics step, objects whose colliders began to touch get
// OnCollisionEnter (solid pairs, at least one dynamic body) or OnTriggerEnter (a trigger is involved)
// on every component that implements ICollisionEnterHandler / ITriggerEnterHandler, on the
// collider's object and, when it differs, on its rigidbody's object. Inactive objects and destroyed
// colliders get nothing; handlers may deactivate, re-parent or destroy objects.

#include <array>
#include <memory>

#include "engine/assets/AssetRef.h"
#include "engine/assets/RemapFields.h"
#include "engine/mesh/Mesh.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/scene/Behaviour.h"

namespace Engine {

class PhysicsWorld;
class Rigidbody;
class GameObject;
class Transform;

class Collider : public Behaviour {
public:
    std::string TypeName() const override { return "Collider"; }

    bool isTrigger() const { return _isTrigger; }
    void SetIsTrigger(bool value);
    // The body this collider belongs to, or nullptr for a static collider.
    Rigidbody* attachedRigidbody() const;
    // The collider's handle in the physics world; invalid while it is not bound.
    ColliderId id() const { return _bind.id; }

    // Designer fields (read before the object wakes; later changes go through the setters).
    template <class V>
    void Reflect(V& v) {
        v("_isTrigger", _isTrigger);
    }

protected:
    Collider() = default;
    Collider(const Collider&) = default;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    // The shape in world units for the object's scale (lossyScale), and the centre in the object's
    // local space. Subclasses call Reshape() when their size fields change.
    virtual ShapeDesc BuildShape(Vector3 scale) const = 0;
    virtual Vector3 localCenter() const { return Vector3(); }
    void Reshape();

private:
    friend class PhysicsScene;
    // World state; a copy of the component starts unbound.
    struct Binding {
        ColliderId id;
        PhysicsWorld* world = nullptr;
        Rigidbody* body = nullptr;
        uint64_t syncedVersion = ~0ull;
        int layer = -1;
        ShapeDesc shape;
        Pose local;
        Vector3 scale;  // the world scale that shape and local were built for
        bool registered = false;
        bool dirty = true;
        Binding() = default;
        Binding(const Binding&) {}
        Binding& operator=(const Binding&) { return *this; }
    };
    Binding _bind;
    bool _isTrigger = false;
};

class SphereCollider final : public Collider {
public:
    SPELLRAIL_CLONABLE(SphereCollider)
    std::string TypeName() const override { return "SphereCollider"; }
    float radius() const { return _radius; }
    void SetRadius(float r);
    Vector3 center() const { return _center; }
    void SetCenter(Vector3 c);

    template <class V>
    void Reflect(V& v) {
        Collider::Reflect(v);
        v("_center", _center);
        v("_radius", _radius, {.min = 0});
    }

protected:
    ShapeDesc BuildShape(Vector3 scale) const override;
    Vector3 localCenter() const override { return _center; }

private:
    float _radius = 0.5f;
    Vector3 _center;
};

class BoxCollider final : public Collider {
public:
    SPELLRAIL_CLONABLE(BoxCollider)
    std::string TypeName() const override { return "BoxCollider"; }
    Vector3 size() const { return _size; }  // whole size along the object's axes
    void SetSize(Vector3 s);
    Vector3 center() const { return _center; }
    void SetCenter(Vector3 c);

    template <class V>
    void Reflect(V& v) {
        Collider::Reflect(v);
        v("_center", _center);
        v("_size", _size);
    }

protected:
    ShapeDesc BuildShape(Vector3 scale) const override;
    Vector3 localCenter() const override { return _center; }

private:
    Vector3 _size = Vector3::one();
    Vector3 _center;
};

class CapsuleCollider final : public Collider {
public:
    SPELLRAIL_CLONABLE(CapsuleCollider)
    std::string TypeName() const override { return "CapsuleCollider"; }
    float radius() const { return _radius; }
    void SetRadius(float r);
    float height() const { return _height; }  // whole length with both caps
    void SetHeight(float h);
    int direction() const { return _direction; }  // 0 = x, 1 = y, 2 = z
    void SetDirection(int d);
    Vector3 center() const { return _center; }
    void SetCenter(Vector3 c);

    template <class V>
    void Reflect(V& v) {
        Collider::Reflect(v);
        v("_center", _center);
        v("_radius", _radius, {.min = 0});
        v("_height", _height, {.min = 0});
        v("_direction", _direction, {.min = 0, .max = 2});
    }

protected:
    ShapeDesc BuildShape(Vector3 scale) const override;
    Vector3 localCenter() const override { return _center; }

private:
    float _radius = 0.5f;
    float _height = 2.0f;
    int _direction = 1;
    Vector3 _center;
};

// Static triangle mesh (level geometry); scaled by the object's scale. Its triangles come from a mesh
// of the pack (`mesh`, the same model a renderer draws) or are set in code.
class MeshCollider final : public Collider {
public:
    SPELLRAIL_CLONABLE(MeshCollider)
    std::string TypeName() const override { return "MeshCollider"; }
    const std::shared_ptr<const TriangleMesh>& sharedMesh() const { return _mesh; }
    void SetSharedMesh(std::shared_ptr<const TriangleMesh> mesh);
    // Takes the triangles of a pack mesh (null: none).
    void SetMesh(const Mesh* mesh);

    template <class V>
    void Reflect(V& v) {
        Collider::Reflect(v);
        v("mesh", _asset);
    }

protected:
    ShapeDesc BuildShape(Vector3 scale) const override;

private:
    Assets::AssetRef<Mesh> _asset;
    mutable std::shared_ptr<const TriangleMesh> _mesh;
    mutable std::shared_ptr<const TriangleMesh> _scaled, _scaledFrom;
    mutable Vector3 _scaledBy;
};

// An endless static floor through the object's position, facing its up axis; solid below.
class PlaneCollider final : public Collider {
public:
    SPELLRAIL_CLONABLE(PlaneCollider)
    std::string TypeName() const override { return "PlaneCollider"; }

protected:
    ShapeDesc BuildShape(Vector3 scale) const override;
};

// What a component learns when its object's collider begins to touch another one. Told from the
// receiver's side: `collider` is the other collider, normals point from it toward the receiver,
// points lie on its surface, `impulse` is what the solver applied to the receiver in the first
// touching step (N·s).
struct Collision {
    Collider* thisCollider = nullptr;
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;  // the other collider's body
    Vector3 impulse;
    int contactCount = 0;
    std::array<ContactPoint, 4> contacts{};

    const ContactPoint& GetContact(int index) const { return contacts.at(static_cast<size_t>(index)); }
    GameObject* gameObject() const;
    Transform* transform() const;
};

class ICollisionEnterHandler {
public:
    virtual ~ICollisionEnterHandler() = default;
    virtual void OnCollisionEnter(const Collision& collision) = 0;
};

class ITriggerEnterHandler {
public:
    virtual ~ITriggerEnterHandler() = default;
    virtual void OnTriggerEnter(Collider* other) = 0;
};

}  // namespace Engine
