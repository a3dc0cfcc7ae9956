#pragma once
// ABCanvasFader: fades the alpha of a canvas group between two states and optionally switches an
// object and the group's interactivity with them. The screens keep one each: B is shown, A hidden.
// A fade always starts from the other state's alpha; a jump (ForceA, ForceB) sets the flags of the
// state without reporting it.

#include "engine/assets/RemapFields.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/ui/CanvasGroup.h"
#include "game/fx/Tweener.h"

namespace Tweening {

class ABCanvasFader final : public ABTweener {
public:
    ABCanvasFader() = default;
    std::string TypeName() const override { return "ABCanvasFader"; }
    SPELLRAIL_CLONABLE(ABCanvasFader)

    ABState CurrentState() const override { return _run._currentState; }
    void SetCurrentState(ABState state) override { _run._currentState = state; }
    void DoA() override;
    void DoB() override;
    void ForceA() override;
    void ForceB() override;
    void Stop() override;

    void OnSystemUpdate(float deltaTime) override;

    float DelayBeforeA() const { return _delayBeforeA; }
    float DelayBeforeB() const { return _delayBeforeB; }
    float DurationSpeedToA() const { return _durationSpeedToA; }
    void SetDurationSpeedToA(float v) { _durationSpeedToA = v; }
    float DurationSpeedToB() const { return _durationSpeedToB; }
    void SetDurationSpeedToB(float v) { _durationSpeedToB = v; }

    template <class V>
    void Reflect(V& v) {
        v("_aState", _aState);
        v("_enableGOOnA", _enableGOOnA);
        v("_disableGOOnA", _disableGOOnA);
        v("_enableInteractivityOnA", _enableInteractivityOnA);
        v("_disableInteractivityOnA", _disableInteractivityOnA);
        v("_blockStateA", _blockStateA);
        v("_delayBeforeA", _delayBeforeA);
        v("_bState", _bState);
        v("_enableGOOnB", _enableGOOnB);
        v("_disableGOOnB", _disableGOOnB);
        v("_enableInteractivityOnB", _enableInteractivityOnB);
        v("_disableInteractivityOnB", _disableInteractivityOnB);
        v("_blockStateB", _blockStateB);
        v("_delayBeforeB", _delayBeforeB);
        v("_tweenType", _tweenType);
        v("_durationSpeedToA", _durationSpeedToA);
        v("_durationSpeedToB", _durationSpeedToB);
        v("_tolerance", _tolerance);
        v("_ignoreUpdateTimeScale", _ignoreUpdateTimeScale);
        v("_cgGO", _cgGO);
        v("_cg", _cg);
    }

private:
    float _aState = 0;
    bool _enableGOOnA = false, _disableGOOnA = false;
    bool _enableInteractivityOnA = false, _disableInteractivityOnA = false;
    bool _blockStateA = false;
    float _delayBeforeA = 0;
    float _bState = 1;
    bool _enableGOOnB = false, _disableGOOnB = false;
    bool _enableInteractivityOnB = false, _disableInteractivityOnB = false;
    bool _blockStateB = true;
    float _delayBeforeB = 0;
    TweenType _tweenType = TweenType::MoveTowards;
    float _durationSpeedToA = 1;  // alpha per second (MoveTowards) or seconds (Lerp)
    float _durationSpeedToB = 1;
    float _tolerance = 0;
    bool _ignoreUpdateTimeScale = true;
    Engine::Ref<Engine::GameObject> _cgGO;
    Engine::Ref<Engine::CanvasGroup> _cg;

    void ApplyFlagsA();
    void ApplyFlagsB();
    void ReachA();
    void ReachB();
    float Alpha() const;
    void SetAlpha(float alpha);

    // Runtime state: a copy starts with its own.
    struct RunState {
        ABState _currentState = ABState::AState;
        ABState _nextState = ABState::AState;
        float _startTime = 0;
        float _destAlpha = 0;
        float _durationSpeed = 0;
        float _delay = 0;
    };
    Engine::FreshOnCopy<RunState> _run;
};

}  // namespace Tweening
