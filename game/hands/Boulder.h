#pragma once
// Boulder: the pooled rock an earth hand throws. It is driven straight along its direction at its
// speed for its powered range, then loses part of its speed and falls as an ordinary body. Every
// collision ends the powered flight and deals earth damage by the impact's strength, pushing an
// enemy's bone away from the rock. It stays in the level until the clean-up returns it.

#include <string>

#include "engine/assets/Reflect.h"
#include "engine/assets/RemapFields.h"
#include "engine/core/FreshOnCopy.h"
#include "engine/core/Math.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Ref.h"
#include "game/frame/Pooling/IGenericPoolElement.h"
#include "game/frame/UpdateContracts.h"

namespace Data::Hands {
class EarthHandConfig;
}

namespace Hands {

class Boulder final : public Pooling::IGenericPoolElement,
                      public UpdateSys::IFixedUpdatable,
                      public Engine::ICollisionEnterHandler {
public:
    Boulder() = default;
    SPELLRAIL_CLONABLE(Boulder)
    std::string TypeName() const override { return "Boulder"; }

    // Copies damage, push, impulse, speed, range and speed reduction from `config`, and its mass.
    void Configure(const Data::Hands::EarthHandConfig& config);
    float MaxDamage() const { return _run.maxDamage; }
    float MaxPuppetPushForce() const { return _run.maxPuppetPushForce; }
    // Impact impulse (N·s) of a full-strength hit.
    float MaxImpulse() const { return _run.maxImpulse; }
    float Speed() const { return _run.speed; }
    float MaxDistance() const { return _run.maxDistance; }
    float VelocityReduction() const { return _run.velocityReduction; }
    // Unit flight direction (zero for a near-zero vector).
    Engine::Vector3 Direction() const { return _run.direction; }
    void SetDirection(Engine::Vector3 value) { _run.direction = value.normalized(); }
    Engine::Rigidbody* Body() const { return _rigidbody.get(); }

    // Starts the powered flight.
    void Launch();
    bool IsPowered() const { return _run.powered; }

    bool IsAvailable() const override { return true; }
    void Commission() override;
    void Decommission() override;
    void OnSystemFixedUpdate(float deltaTime) override;
    void OnCollisionEnter(const Engine::Collision& collision) override;

    template <class V>
    void Reflect(V& v) {
        v("_rigidbody", _rigidbody, {.nonEmpty = true});
        v("_impactShake", _impactShake, {.min = 0});
    }

protected:
    void OnDisable() override { StopPowered(); }

private:
    void StopPowered();

    Engine::Ref<Engine::Rigidbody> _rigidbody;
    // Degrees the screen shakes at a full-strength hit (see Engine::ScreenShake).
    float _impactShake = 0.8f;
    // The state of a boulder in use; a copy starts idle.
    struct RunState {
        float maxDamage = 0;
        float maxPuppetPushForce = 0;
        float maxImpulse = 0;
        float speed = 0;
        float maxDistance = 0;
        float velocityReduction = 0;
        Engine::Vector3 direction;
        Engine::Vector3 velocity;
        float flyTimer = 0;
        bool powered = false;
    };
    Engine::FreshOnCopy<RunState> _run;
};

}  // namespace Hands
