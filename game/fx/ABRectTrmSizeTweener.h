#pragma once
// ABRectTrmSizeTweener: animates the size of an interface rectangle (width, then height, with its
// current anchors) between two states, with optional counted ping-pong loops. Arrival is always the
// squared distance to the target within _sqrTolerance.

#include "engine/assets/RemapFields.h"
#include "engine/scene/Ref.h"
#include "engine/ui/RectTransform.h"
#include "game/fx/Tweener.h"

namespace Tweening {

class ABRectTrmSizeTweener final : public ABTweener {
public:
    ABRectTrmSizeTweener() = default;
    std::string TypeName() const override { return "ABRectTrmSizeTweener"; }
    SPELLRAIL_CLONABLE(ABRectTrmSizeTweener)

    ABState CurrentState() const override { return _run._currentState; }
    void SetCurrentState(ABState state) override { _run._currentState = state; }
    void DoA() override;
    void DoB() override;
    void ForceA() override;
    void ForceB() override;
    void Stop() override;

    void OnSystemUpdate(float deltaTime) override;

    Engine::Vector2 SizeA() const { return _sizeA; }
    Engine::Vector2 SizeB() const { return _sizeB; }
    // Writing the size of the state the running tween heads for retargets it from the current size.
    void SetSizeA(Engine::Vector2 size);
    void SetSizeB(Engine::Vector2 size);

    template <class V>
    void Reflect(V& v) {
        v("_sizeA", _sizeA);
        v("_sizeB", _sizeB);
        v("_tweenType", _tweenType);
        v("_objToResize", _objToResize);
        v("_loop", _loop);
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
    Engine::Vector2 Size() const;
    void SetSize(Engine::Vector2 size);

    Engine::Vector2 _sizeA, _sizeB;
    TweenType _tweenType = TweenType::MoveTowards;
    Engine::Ref<Engine::RectTransform> _objToResize;
    bool _loop = false;
    int32_t _loopCount = 0;
    float _durationToA = 0;  // seconds, or units per second for MoveTowards
    float _durationToB = 0;
    float _tolerance = 0;
    float _sqrTolerance = 0.1f;
    float _delayBeforeA = 0;
    float _delayBeforeB = 0;
    bool _ignoreUpdateTimeScale = true;  // affects only the delta

    // Runtime state: a copy starts with its own.
    struct RunState {
        ABState _currentState = ABState::AState;
        ABState _heading = ABState::AState;
        int32_t _loopCountLeft = 0;
        Engine::Vector2 _startSize, _destSize;
        float _startTime = 0;
        float _delayTimer = 0;
        float _duration = 0;
    };
    Engine::FreshOnCopy<RunState> _run;
};

}  // namespace Tweening
