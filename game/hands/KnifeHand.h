#pragma once
// KnifeHand: the tap power. A tap picks the point the camera ray meets (or the ray's far end) and
// starts the throw animation; at its release moment a pooled knife leaves the hand toward that
// point, and the fake knife in the hand shows again after the reload. A tap while not ready is
// dropped, never queued.

#include <memory>
#include <string>

#include "engine/assets/AssetRef.h"
#include "engine/assets/Reflect.h"
#include "engine/assets/RemapFields.h"
#include "engine/core/FreshOnCopy.h"
#include "engine/core/Math.h"
#include "engine/physics/LayerMaskData.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Routine.h"
#include "engine/scene/Transform.h"
#include "game/frame/Pooling/PoolTemplate.h"
#include "game/frame/Pooling/PoolTemplateData.h"
#include "game/fx/SoundEventAsset.h"
#include "game/hands/TapHand.h"
#include "game/hands/ThrowHandConfigs.h"
#include "game/hands/ThrowingHandModel.h"

namespace Hands {

class KnifeHand final : public TapHand {
public:
    KnifeHand() = default;
    SPELLRAIL_CLONABLE(KnifeHand)
    std::string TypeName() const override { return "KnifeHand"; }

    std::string Id() const override;
    void Tap(Engine::Ray ray) override;

    bool KnifeReady() const { return _run.knifeReady; }
    Engine::Vector3 ThrowDirection() const { return _run.throwDirection; }
    Engine::Transform* KnifeOrigin() const { return _knifeOrigin.get(); }
    float MaxDistance() const { return _maxDistance; }

    template <class V>
    void Reflect(V& v) {
        TapHand::Reflect(v);
        v("_config", _config, {.nonEmpty = true});
        v("_knifeOrigin", _knifeOrigin, {.nonEmpty = true});
        v("_knifeTemplate", _knifeTemplate, {.required = true});
        v("_fakeKnife", _fakeKnife);
        v("_reloadDuration", _reloadDuration, {.min = 0});
        v("_model", _model, {.nonEmpty = true});
        v("_layers", _layers);
        v("_maxDistance", _maxDistance, {.min = 0});
        v("_knifeThrowSound", _knifeThrowSound);
    }

protected:
    void Awake() override;
    // Ready again whenever the hand comes back: a switch between tap and release, or during the
    // reload, would otherwise leave it waiting for a routine that died with it.
    void OnEnable() override;
    void OnDestroy() override { _run.events.Dispose(); }

private:
    void CalculateDirection(Engine::Ray ray);
    void Throw();
    Engine::Routine Reload();
    void SetReady();

    Engine::Assets::AssetRef<Data::Hands::KnifeHandConfig> _config;
    Engine::Ref<Engine::Transform> _knifeOrigin;
    Pooling::PoolTemplate _knifeTemplate;
    Engine::Ref<Engine::GameObject> _fakeKnife;
    float _reloadDuration = 0.5f;  // seconds from release to the next ready knife
    Engine::Ref<ThrowingHandModel> _model;
    Engine::LayerMask _layers;
    float _maxDistance = 36;  // length of the aiming ray, metres
    std::shared_ptr<Audio::AudioEvent> _knifeThrowSound;

    struct RunState {
        Engine::WaitSeconds waitForKnife{0};
        bool knifeReady = true;
        Engine::Vector3 throwDirection;
        Engine::CompositeDisposable events;
    };
    Engine::FreshOnCopy<RunState> _run;
};

}  // namespace Hands
