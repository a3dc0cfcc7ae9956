#pragma once
// EarthHand: the aimed power that throws boulders. While aiming, a two-point line runs from the
// boulder origin to the aim point; the release fixes the direction and starts the throw animation,
// and at its release moment a pooled boulder leaves toward the aim point. The fake boulder in the
// hand grows during the throw, hides while the boulder flies and comes back small after the reload.
// Once the level is won or lost no throw starts.

#include <memory>
#include <string>

#include "engine/assets/AssetRef.h"
#include "engine/assets/Reflect.h"
#include "engine/assets/RemapFields.h"
#include "engine/core/FreshOnCopy.h"
#include "engine/core/Math.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Routine.h"
#include "engine/scene/Transform.h"
#include "game/frame/Pooling/PoolTemplate.h"
#include "game/frame/Pooling/PoolTemplateData.h"
#include "game/fx/SoundEventAsset.h"
#include "game/hands/AimHand.h"
#include "game/hands/ThrowHandConfigs.h"
#include "game/hands/ThrowingHandModel.h"

namespace Hands {

class EarthHand final : public AimHand {
public:
    EarthHand() = default;
    SPELLRAIL_CLONABLE(EarthHand)
    std::string TypeName() const override { return "EarthHand"; }

    std::string Id() const override;
    // The rest pose, the fake boulder small and ready, not aiming.
    void ResetToInitialState() override;
    // The aim line shows; "IsAiming" on.
    void StartAiming(Aim* aim) override;
    // The aim line from the boulder origin to the aim point.
    void TakeAim(Aim* aim, float deltaTime) override;
    // The line hides and the direction is fixed; a ready hand starts its throw.
    void EndAiming(Aim* aim) override;

    bool BoulderReady() const { return _run.boulderReady; }
    Engine::Vector3 ThrowDirection() const { return _run.throwDirection; }
    Engine::Transform* BoulderOrigin() const { return _boulderOrigin.get(); }
    Engine::LineRenderer* AimLine() const { return _aimLine.get(); }

    template <class V>
    void Reflect(V& v) {
        AimHand::Reflect(v);
        v("_config", _config, {.nonEmpty = true});
        v("_boulderOrigin", _boulderOrigin, {.nonEmpty = true});
        v("_boulderTemplate", _boulderTemplate, {.required = true});
        v("_fakeBoulder", _fakeBoulder);
        v("_boulderStartScale", _boulderStartScale, {.min = 0});
        v("_boulderEndScale", _boulderEndScale, {.min = 0});
        v("_boulderScaleDuration", _boulderScaleDuration, {.min = 0});
        v("_reloadDuration", _reloadDuration, {.min = 0});
        v("_model", _model, {.nonEmpty = true});
        v("_aimLine", _aimLine);
        v("_boulderThrowSound", _boulderThrowSound);
    }

protected:
    void Awake() override;
    void OnDestroy() override { _run.events.Dispose(); }

private:
    void Throw();
    Engine::Routine Reload();
    void ToggleAimLine(bool state);
    void SetAiming(bool state);
    void SetFakeBoulderScale(float scale);

    Engine::Assets::AssetRef<Data::Hands::EarthHandConfig> _config;
    Engine::Ref<Engine::Transform> _boulderOrigin;
    Pooling::PoolTemplate _boulderTemplate;
    Engine::Ref<Engine::GameObject> _fakeBoulder;
    float _boulderStartScale = 0.25f;
    float _boulderEndScale = 1;
    float _boulderScaleDuration = 0.5f;  // seconds
    float _reloadDuration = 1;           // seconds from release to the next ready boulder
    Engine::Ref<ThrowingHandModel> _model;
    Engine::Ref<Engine::LineRenderer> _aimLine;
    std::shared_ptr<Audio::AudioEvent> _boulderThrowSound;

    struct RunState {
        Engine::WaitSeconds waitForBoulder{0};
        bool boulderReady = true;
        Engine::Vector3 throwDirection;
        Engine::CompositeDisposable events;
    };
    Engine::FreshOnCopy<RunState> _run;
};

}  // namespace Hands
