#pragma once
// AreaHand: an aimed power that blasts a wide cone in front of the hand while its side's finger is
// held. Each physics step of the aiming phase its cast detector sweeps forward; everything swept
// takes damage per second (once per target and step, through the collider found first) and the
// hand's element effect, and every hit collider is blown along the hand's forward axis and upward.
// AirHand and PumpHand add a fate for the enemies they hit (OnHitEnemy).

#include <array>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/assets/AssetRef.h"
#include "engine/assets/Reflect.h"
#include "engine/core/Math.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"
#include "game/fx/BeamFX.h"
#include "game/fx/LoopSoundPlayer.h"
#include "game/hands/AimHand.h"
#include "game/hands/AreaHandConfig.h"
#include "game/hands/Detection/Detector.h"
#include "game/hands/PowerParts.h"

namespace Enemies {
class Enemy;
}
namespace Data::Contracts {
class IHealth;
}

namespace Hands {

class AreaHand : public AimHand {
public:
    static constexpr int kBufferSize = 16;

    AreaHand() = default;
    std::string TypeName() const override { return "AreaHand"; }

    std::string Id() const override;
    // The rest pose, then the blast hidden.
    void ResetToInitialState() override;
    // Blast shown, "IsAttacking" on, the loop sound playing.
    void StartAiming(Aim* aim) override;
    // Blast hidden, "IsAttacking" off, the loop sound fading out.
    void EndAiming(Aim* aim) override;
    // One blast step: sweep, then every hit in the order the sweep found them.
    void TakeAim(Aim* aim, float deltaTime) override;

    virtual void ToggleFX(bool state);
    // Damage, then push; the subclasses' enemy step after both.
    virtual void OnHit(const Engine::RaycastHit& hit, float deltaTime);

    // The configuration, as every area hand reads it (null when missing).
    virtual const Data::Hands::AreaHandConfig* Config() const { return _config.get(); }

    // Set in code (tools, tests); before the object wakes. A configuration of the wrong class for
    // the hand is refused (logged).
    void SetUp(const Data::Hands::AreaHandConfig* config, Detection::CastDetector* detector,
               Engine::Transform* rayOrigin = nullptr, FX::BeamFX* beam = nullptr);

    template <class V>
    void Reflect(V& v) {
        v("_config", _config, {.nonEmpty = true});
        ReflectArea(v);
    }

protected:
    // The hand's fields but the configuration, which each class declares with its own type.
    template <class V>
    void ReflectArea(V& v) {
        AimHand::Reflect(v);
        v("_detector", _detector, {.nonEmpty = true});
        v("_animator", _animator);
        v("_rayOrigin", _rayOrigin);
        v("_beamFX", _beamFX);
        v("_soundPlayer", _soundPlayer);
    }
    virtual void SetConfig(const Data::Hands::AreaHandConfig* config) {
        _config = Engine::Assets::AssetRef<Data::Hands::AreaHandConfig>(config);
    }
    // Typed configuration for a subclass; null with a logged error when `config` is of another class.
    template <class T>
    Engine::Assets::AssetRef<T> TypedConfig(const Data::Hands::AreaHandConfig* config) const {
        return CastConfig<T>(config, *this);
    }
    // The enemy behind a hit collider (on its object or an ancestor), or null.
    static Enemies::Enemy* FindEnemy(const Engine::RaycastHit& hit);
    // (1, r1, r2) x `speed` with r1, r2 uniform in 0..1: the spin of an enemy that floats away.
    static Engine::Vector3 RandomSpin(float speed);

private:
    void GiveDamage(const Engine::RaycastHit& hit, float deltaTime);
    void Push(const Engine::RaycastHit& hit);

    Engine::Assets::AssetRef<Data::Hands::AreaHandConfig> _config;
    Engine::Ref<Detection::CastDetector> _detector;
    Engine::Ref<Engine::Animator> _animator;
    Engine::Ref<Engine::Transform> _rayOrigin;
    Engine::Ref<FX::BeamFX> _beamFX;
    Engine::Ref<Sounds::LoopSoundPlayer> _soundPlayer;

    std::array<Engine::RaycastHit, kBufferSize> _buffer{};
    int _bufferAmount = 0;
    Engine::Vector3 _direction;
    // Few entries per step, so a flat list beats a hashed set (and walks in hit order).
    std::vector<const Data::Contracts::IHealth*> _damagedTargets;
};

}  // namespace Hands
