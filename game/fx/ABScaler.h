#pragma once
// ABScaler: animates a local scale between two states, with optional counted or endless ping-pong
// loops and a custom curve (CustomCurve scales uniformly by the curve's value at the progress). A jump
// reports the state it lands on; a loop turn fires the subject of the state it turned at without
// changing CurrentState.

#include "engine/assets/RemapFields.h"
#include "engine/core/Curve.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"
#include "game/fx/Tweener.h"

namespace Tweening {

class ABScaler final : public ABTweener {
public:
    ABScaler() = default;
    std::string TypeName() const override { return "ABScaler"; }
    SPELLRAIL_CLONABLE(ABScaler)

    ABState CurrentState() const override { return _run._currentState; }
    void SetCurrentState(ABState state) override { _run._currentState = state; }
    void DoA() override;
    void DoB() override;
    void ForceA() override;
    void ForceB() override;
    void Stop() override;

    void OnSystemUpdate(float deltaTime) override;

    bool Looping() const { return _loop; }
    int32_t LoopCount() const { return _run._loopCountLeft; }
    void SetLoopCount(int32_t count) { _run._loopCountLeft = count; }
    Engine::Vector3 ScaleA() const { return _scaleA; }
    Engine::Vector3 ScaleB() const { return _scaleB; }
    // Writing the scale of the state the running tween heads for retargets it from the current scale.
    void SetScaleA(Engine::Vector3 scale);
    void SetScaleB(Engine::Vector3 scale);

    template <class V>
    void Reflect(V& v) {
        v("_scaleA", _scaleA);
        v("_scaleB", _scaleB);
        v("_tweenType", _tweenType);
        v("_customCurve", _customCurve);
        v("_objToScale", _objToScale);
        v("_loop", _loop);
        v("_infiniteLoop", _infiniteLoop);
        v("_loopCount", _loopCount);
        v("_durationToA", _durationToA);
        v("_durationToB", _durationToB);
        v("_tolerance", _tolerance);
        v("_sqrTolerance", _sqrTolerance);
        v("_delayBeforeA", _delayBeforeA);
        v("_delayBeforeB", _delayBeforeB);
        v("_ignoreUpdateTimeScale", _ignoreUpdateTimeScale);
    }

private:
    void HeadFor(ABState state);
    void Reach(ABState state);
    float Clock() const;

    Engine::Vector3 _scaleA, _scaleB;
    TweenType _tweenType = TweenType::MoveTowards;
    Engine::AnimationCurve _customCurve = Engine::AnimationCurve::Linear(0, 0, 1, 1);
    Engine::Ref<Engine::Transform> _objToScale;
    bool _loop = false;
    bool _infiniteLoop = false;
    int32_t _loopCount = 0;
    float _durationToA = 0;  // seconds, or scale units per second for MoveTowards
    float _durationToB = 0;
    float _tolerance = 0;  // kept for the data; arrival uses _sqrTolerance
    float _sqrTolerance = 0.1f;
    float _delayBeforeA = 0;
    float _delayBeforeB = 0;
    bool _ignoreUpdateTimeScale = true;

    // Runtime state: a copy starts with its own.
    struct RunState {
        ABState _currentState = ABState::AState;
        int32_t _loopCountLeft = 0;
        float _startTime = 0;
        Engine::Vector3 _destScale, _startScale;
        bool _aScale = false, _bScale = false;  // the state the running tween heads for
        float _delayTimer = 0;
        float _scaleDuration = 0;
    };
    Engine::FreshOnCopy<RunState> _run;
};

}  // namespace Tweening
