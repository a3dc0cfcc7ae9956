#pragma once
// Knife: the pooled blade a knife hand throws. It flies straight at a constant speed with its model
// spinning, sweeps a small sphere along its check segment every physics step, and at the first hit
// sticks into what it hit (a kinematic child of that collider, so it moves with a ragdoll bone),
// deals steel damage, plays the stab sound and the enemy's stab effect and pushes the bone. Out of range it
// goes back to its pool at once; stuck, it stays until the level's clean-up.

#include <memory>
#include <string>

#include "engine/assets/Reflect.h"
#include "engine/assets/RemapFields.h"
#include "engine/core/FreshOnCopy.h"
#include "engine/core/Math.h"
#include "engine/physics/LayerMaskData.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"
#include "game/frame/Pooling/IGenericPoolElement.h"
#include "game/frame/UpdateContracts.h"
#include "game/fx/SoundEventAsset.h"

namespace Engine {
class Collider;
}

namespace Hands {

class Knife final : public Pooling::IGenericPoolElement, public UpdateSys::IFixedUpdatable {
public:
    Knife() = default;
    SPELLRAIL_CLONABLE(Knife)
    std::string TypeName() const override { return "Knife"; }

    // Radius (m) of the sphere swept along the check segment.
    static constexpr float SweepRadius = 0.2f;

    // Set by the hand at each throw: damage per hit, speed (m/s), ragdoll push force, what it hits.
    float Damage() const { return _run.damage; }
    void SetDamage(float value) { _run.damage = value; }
    float Speed() const { return _run.speed; }
    void SetSpeed(float value) { _run.speed = value; }
    float PuppetPushForce() const { return _run.puppetPushForce; }
    void SetPuppetPushForce(float value) { _run.puppetPushForce = value; }
    Engine::LayerMask Layers() const { return _run.layers; }
    void SetLayers(Engine::LayerMask value) { _run.layers = value; }
    // Unit flight direction (zero for a near-zero vector); the knife's forward axis turns to it.
    Engine::Vector3 Direction() const { return _run.direction; }
    void SetDirection(Engine::Vector3 value);
    // Flight range (m) from the launch point.
    float MaxDistance() const { return _maxDistance; }

    // Starts the flight from where the knife is now.
    void Launch();
    bool IsFlying() const { return _run.flying; }
    // What it stuck into; null while flying or pooled.
    Engine::Transform* StuckIn() const { return _run.stuckIn.get(); }

    bool IsAvailable() const override { return true; }
    void Commission() override;
    void Decommission() override;
    void OnSystemFixedUpdate(float deltaTime) override;

    template <class V>
    void Reflect(V& v) {
        v("_rigidbody", _rigidbody, {.nonEmpty = true});
        v("_model", _model);
        v("_rotationSpeed", _rotationSpeed);
        v("_checkStart", _checkStart, {.nonEmpty = true});
        v("_checkEnd", _checkEnd, {.nonEmpty = true});
        v("MaxDistance", _maxDistance, {.min = 0});
        v("_stabSound", _stabSound);
    }

protected:
    void OnDisable() override { StopFlying(); }

private:
    void StopFlying();
    void Hit(Engine::Collider& collider, Engine::Vector3 point);
    void StickInto(Engine::Transform& target, Engine::Vector3 point);

    Engine::Ref<Engine::Rigidbody> _rigidbody;
    Engine::Ref<Engine::Transform> _model;
    Engine::Vector3 _rotationSpeed;  // degrees per second about the model's own axes
    Engine::Ref<Engine::Transform> _checkStart;
    Engine::Ref<Engine::Transform> _checkEnd;
    float _maxDistance = 25;
    std::shared_ptr<Audio::AudioEvent> _stabSound;  // played where the knife sticks

    // The state of a knife in use; a copy starts idle.
    struct RunState {
        float damage = 0;
        float speed = 0;
        float puppetPushForce = 0;
        Engine::LayerMask layers;
        Engine::Vector3 direction;
        Engine::Vector3 velocity;
        Engine::Vector3 launchPos;
        bool flying = false;
        Engine::Ref<Engine::Transform> stuckIn;
        // Where the pool keeps it: a stuck knife goes back there, so it never dies with its target.
        Engine::Ref<Engine::Transform> home;
    };
    Engine::FreshOnCopy<RunState> _run;
};

}  // namespace Hands
