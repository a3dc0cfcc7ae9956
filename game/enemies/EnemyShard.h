#pragma once
// EnemyShard: a piece of an enemy's body (ice, glass, a loose plate) that rides along kinematically,
// collider off, until its bone throws it off.

#include "engine/assets/RemapFields.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Ref.h"

namespace Enemies {

class EnemyShard final : public Engine::Behaviour {
public:
    EnemyShard() = default;
    SPELLRAIL_CLONABLE(EnemyShard)
    std::string TypeName() const override { return "EnemyShard"; }

    // true: a dynamic body with its collider on; false: kinematic, collider off.
    void TogglePhysics(bool state);
    void AddForce(Engine::Vector3 force, Engine::ForceMode mode);
    void AddTorque(Engine::Vector3 torque, Engine::ForceMode mode);

    Engine::Rigidbody* Rigidbody() const { return _rigidbody.get(); }
    Engine::Collider* Collider() const { return _collider.get(); }
    void SetParts(Engine::Rigidbody* rigidbody, Engine::Collider* collider) {
        _rigidbody = rigidbody;
        _collider = collider;
    }

    template <class V>
    void Reflect(V& v) {
        v("_rigidbody", _rigidbody);
        v("_collider", _collider);
    }

protected:
    void Awake() override { TogglePhysics(false); }

private:
    Engine::Ref<Engine::Rigidbody> _rigidbody;
    Engine::Ref<Engine::Collider> _collider;
};

}  // namespace Enemies
