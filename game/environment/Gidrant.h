#pragma once
// The fire hydrant. Broken (or activated by a scene event) it bursts once: its spinning top blows
// off three pieces and sprays two jets for `_duration` seconds. Each frame each jet casts a ray; what
// it hits takes the jet's damage per second and its effect (water, by design: it soaks enemies for
// the towers), and is pushed: an enemy bone through its ragdoll muscle, a plain body by a force.
// GidrantBreakAnimation turns the top, so the jets sweep around, and winds the spin and the drawn
// jets down over one second when the spray ends.

#include "engine/assets/RemapFields.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/LayerMaskData.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Ref.h"
#include "game/enemies/ElementEffect.h"
#include "game/environment/Obstacle.h"

namespace Envirnoment {

class GidrantBreakAnimation final : public Engine::Behaviour,
                                    public UpdateSys::IUpdatable,
                                    public UpdateSys::ISecondUpdatable {
public:
    GidrantBreakAnimation() = default;
    SPELLRAIL_CLONABLE(GidrantBreakAnimation)
    std::string TypeName() const override { return "GidrantBreakAnimation"; }

    // The burst: pulse, geyser, sound, spin for `duration` seconds, pieces blown off.
    void Play(float duration);
    // Spinning while the timer runs.
    void OnSystemUpdate(float deltaTime) override;
    // Winding down.
    void OnSystemSecondUpdate(float deltaTime) override;

    bool IsSpinning() const { return _spinning; }
    bool IsWindingDown() const { return _windingDown; }

    template <class V>
    void Reflect(V& v) {
        v("_upShard", _upShard);
        v("_leftShard", _leftShard);
        v("_rightShard", _rightShard);
        v("_gayserVFX", _gayserVFX);
        v("_leftRay", _leftRay);
        v("_rightRay", _rightRay);
        v("_rotationSpeed", _rotationSpeed);
        v("_breakForce", _breakForce);
        v("_scale", _scale);
        v("_scaleDuration", _scaleDuration, {.min = 0});
        v("_scaleTrm", _scaleTrm);
        v("_sound", _sound);
    }

protected:
    void OnDisable() override;

private:
    GidrantBreakAnimation(const GidrantBreakAnimation& other)
        : Behaviour(other),
          IUpdatable(other),
          ISecondUpdatable(other),
          _upShard(other._upShard),
          _leftShard(other._leftShard),
          _rightShard(other._rightShard),
          _gayserVFX(other._gayserVFX),
          _leftRay(other._leftRay),
          _rightRay(other._rightRay),
          _rotationSpeed(other._rotationSpeed),
          _breakForce(other._breakForce),
          _scale(other._scale),
          _scaleDuration(other._scaleDuration),
          _scaleTrm(other._scaleTrm),
          _sound(other._sound) {}
    void BlowOff(Engine::GameObject* shard, Engine::Vector3 impulse, Engine::Vector3 torque);
    void Spin(Engine::Vector3 speed, float deltaTime);
    void BeginWindDown();

    Engine::Ref<Engine::GameObject> _upShard, _leftShard, _rightShard;
    Engine::Ref<Engine::GameObject> _gayserVFX;
    Engine::Ref<Engine::LineRenderer> _leftRay, _rightRay;
    Engine::Vector3 _rotationSpeed;  // degrees per second
    float _breakForce = 5;           // N s
    float _scale = 1.5f;             // height factor of the pulse
    float _scaleDuration = 0.3f;     // s
    Engine::Ref<Engine::Transform> _scaleTrm;
    Engine::Ref<Engine::AudioSource> _sound;

    float _timer = 0;
    float _endingStart = 0, _endingDuration = 1;
    float _linesWidth = 0;
    Engine::Vector3 _currentRotationSpeed;
    bool _spinning = false, _windingDown = false;
};

class Gidrant final : public Obstacle, public UpdateSys::IUpdatable {
public:
    Gidrant() = default;
    SPELLRAIL_CLONABLE(Gidrant)
    std::string TypeName() const override { return "Gidrant"; }

    // The burst, for scene events; only the first burst counts.
    void Activate() { Break(); }
    bool Used() const { return _used; }
    // The two jets, one frame.
    void OnSystemUpdate(float deltaTime) override;

    template <class V>
    void Reflect(V& v) {
        Obstacle::Reflect(v);
        v("_layers", _layers);
        v("_maxDistance", _maxDistance, {.min = 0});
        v("_damagePerSecond", _damagePerSecond);
        v("_effect", _effect);
        v("_pushForce", _pushForce);
        v("_puppetPushForce", _puppetPushForce);
        v("_duration", _duration, {.min = 0});
        v("_rayOrigin1", _rayOrigin1, {.nonEmpty = true});
        v("_rayOrigin2", _rayOrigin2, {.nonEmpty = true});
        v("_breakFX", _breakFX);
    }

protected:
    void Break() override;
    void OnDisable() override;

private:
    Gidrant(const Gidrant& other)
        : Obstacle(other),
          IUpdatable(other),
          _layers(other._layers),
          _maxDistance(other._maxDistance),
          _damagePerSecond(other._damagePerSecond),
          _effect(other._effect),
          _pushForce(other._pushForce),
          _puppetPushForce(other._puppetPushForce),
          _duration(other._duration),
          _rayOrigin1(other._rayOrigin1),
          _rayOrigin2(other._rayOrigin2),
          _breakFX(other._breakFX) {}
    void Spray(const Engine::Transform& origin, float deltaTime);
    void StopSpray();

    Engine::LayerMask _layers;
    float _maxDistance = 5;  // world units
    float _damagePerSecond = 0;
    Data::Elements::ElementEffect _effect;
    float _pushForce = 25;          // N, plain bodies
    float _puppetPushForce = 1500;  // N, ragdoll muscles
    float _duration = 0;            // s
    Engine::Ref<Engine::Transform> _rayOrigin1, _rayOrigin2;
    Engine::Ref<GidrantBreakAnimation> _breakFX;
    bool _used = false;
    bool _spraying = false;
    float _timer = 0;
};

}  // namespace Envirnoment
