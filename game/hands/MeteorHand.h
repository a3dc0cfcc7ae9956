#pragma once
// MeteorHand: an aimed power that fires straight meteors (pooled Projectiles) toward the aim point at
// its configuration's rate while the finger is held; the first step of an aiming phase fires at once.

#include <memory>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/assets/AssetRef.h"
#include "engine/assets/Reflect.h"
#include "engine/assets/RemapFields.h"
#include "engine/core/FreshOnCopy.h"
#include "engine/core/Math.h"
#include "engine/physics/LayerMaskData.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"
#include "game/frame/Pooling/PoolTemplateData.h"
#include "game/fx/SoundEventAsset.h"
#include "game/hands/AimHand.h"
#include "game/hands/ThrowHandConfigs.h"

namespace Hands {

class Projectile;

class MeteorHand final : public AimHand {
public:
    MeteorHand() = default;
    std::string TypeName() const override { return "MeteorHand"; }
    SPELLRAIL_CLONABLE(MeteorHand)

    std::string Id() const override { return _config ? _config->Id() : std::string(); }
    // Fires at the first step; "IsAttacking" on.
    void StartAiming(Aim* aim) override;
    // One shot toward the aim point every 1 / FireRate seconds.
    void TakeAim(Aim* aim, float deltaTime) override;
    void EndAiming(Aim* aim) override;

    // A meteor from the shoot origin along `direction`, with the configuration's numbers.
    Projectile* Shoot(Engine::Vector3 direction);

    const Data::Hands::MeteorHandConfig* Config() const { return _config.get(); }
    // Set in code (tools, tests); before the object wakes.
    void SetUp(const Data::Hands::MeteorHandConfig* config, Engine::Transform* shootOrigin,
               Pooling::PoolTemplate projectile, Engine::LayerMask layers) {
        _config = Engine::Assets::AssetRef<Data::Hands::MeteorHandConfig>(config);
        _shootOrigin = shootOrigin;
        _projectileTemplate = projectile;
        _layers = layers;
    }

    template <class V>
    void Reflect(V& v) {
        AimHand::Reflect(v);
        v("_config", _config, {.nonEmpty = true});
        v("_layers", _layers);
        v("_shootOrigin", _shootOrigin, {.nonEmpty = true});
        v("_projectileTemplate", _projectileTemplate, {.nonEmpty = true});
        v("_animator", _animator);
        v("shotSound", shotSound);
    }

private:
    Engine::Assets::AssetRef<Data::Hands::MeteorHandConfig> _config;
    Engine::LayerMask _layers;
    Engine::Ref<Engine::Transform> _shootOrigin;
    Pooling::PoolTemplate _projectileTemplate;
    Engine::Ref<Engine::Animator> _animator;
    std::shared_ptr<Audio::AudioEvent> shotSound;
    // Runtime state: a copy starts with its own.
    struct RunState {
        float _shootTimer = 0;
    };
    Engine::FreshOnCopy<RunState> _run;
};

}  // namespace Hands
