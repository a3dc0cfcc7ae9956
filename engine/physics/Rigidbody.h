#pragma once
// Rigidbody: makes its object (with the colliders on it and on its children) a simulated body of the
// scene's physics world.
// - Dynamic bodies write their pose to the transform after every physics step. Moving the
//   transform yourself teleports the body (velocity kept); queries and the next step see it.
// - Kinematic bodies follow their transform: the body moves to wherever the transform is at the next
//   step, at the matching velocity, and pushes dynamic bodies.
// The body leaves the world while the object is inactive (or the component disabled) and is removed
// when it is destroyed. Settings made before the body exists are kept and applied when it appears.

#include <vector>

#include "engine/assets/RemapFields.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/scene/Behaviour.h"

namespace Engine {

class Collider;
class PhysicsWorld;

class Rigidbody final : public Behaviour {
public:
    SPELLRAIL_CLONABLE(Rigidbody)
    std::string TypeName() const override { return "Rigidbody"; }

    float mass() const { return _mass; }  // kg
    void SetMass(float mass);
    Vector3 velocity() const;  // m/s
    void SetVelocity(Vector3 v);
    Vector3 angularVelocity() const;  // rad/s
    void SetAngularVelocity(Vector3 w);
    bool isKinematic() const { return _isKinematic; }
    void SetIsKinematic(bool value);
    bool useGravity() const { return _useGravity; }
    void SetUseGravity(bool value);
    bool detectCollisions() const { return _detectCollisions; }
    void SetDetectCollisions(bool value);
    // Fraction of velocity lost per second, 0..1.
    float drag() const { return _drag; }
    void SetDrag(float value);
    float angularDrag() const { return _angularDrag; }
    void SetAngularDrag(float value);
    // Where the body is in the physics world (after the last step or teleport).
    Vector3 position() const;
    Quaternion rotation() const;
    Vector3 worldCenterOfMass() const;
    bool IsSleeping() const;
    void WakeUp();

    // Forces; ignored by kinematic bodies and while the body is not in the world.
    void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
    void AddRelativeForce(Vector3 force, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(Vector3 force, Vector3 position, ForceMode mode = ForceMode::Force);
    void AddTorque(Vector3 torque, ForceMode mode = ForceMode::Force);
    void AddRelativeTorque(Vector3 torque, ForceMode mode = ForceMode::Force);

    // The body's handle in the physics world; invalid while it is not bound.
    BodyId id() const { return _bind.id; }

    // Designer fields (read before the object wakes; later changes go through the setters).
    template <class V>
    void Reflect(V& v) {
        v("_mass", _mass, {.min = 1e-7});
        v("_isKinematic", _isKinematic);
        v("_useGravity", _useGravity);
        v("_detectCollisions", _detectCollisions);
        v("_drag", _drag, {.min = 0, .max = 1});
        v("_angularDrag", _angularDrag, {.min = 0, .max = 1});
    }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class PhysicsScene;
    friend class Collider;
    struct Binding {
        BodyId id;
        PhysicsWorld* world = nullptr;
        uint64_t syncedVersion = ~0ull;
        std::vector<Collider*> colliders;  // bound to this body, in binding order
        bool registered = false;
        bool awake = true;  // after the last step
        Binding() = default;
        Binding(const Binding&) {}
        Binding& operator=(const Binding&) { return *this; }
    };
    // The body if it is bound in the current world, else nullptr.
    PhysicsWorld* Bound() const;
    Binding _bind;
    float _mass = 1;
    bool _isKinematic = false;
    bool _useGravity = true;
    bool _detectCollisions = true;
    float _drag = 0;
    float _angularDrag = 0.05f;
};

}  // namespace Engine
