#pragma once
// ABCurveRotatorZ: turns an object about the world forward axis by curve(v) x maxAngle degrees, v
// running 1 -> 0 towards A and 0 -> 1 towards B. A tween reports the state it ends in and then
// Complete; a jump reports nothing.

#include "engine/assets/RemapFields.h"
#include "engine/core/Curve.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"
#include "game/fx/Tweener.h"

namespace Tweening {

class ABCurveRotatorZ final : public ABTweener {
public:
    ABCurveRotatorZ() = default;
    std::string TypeName() const override { return "ABCurveRotatorZ"; }
    SPELLRAIL_CLONABLE(ABCurveRotatorZ)

    ABState CurrentState() const override { return _run._currentState; }
    void SetCurrentState(ABState state) override { _run._currentState = state; }
    void DoA() override;
    void DoB() override;
    void ForceA() override;
    void ForceB() override;
    void Stop() override;

    void OnSystemUpdate(float deltaTime) override;

    template <class V>
    void Reflect(V& v) {
        v("_target", _target);
        v("_curve", _curve);
        v("_maxAngle", _maxAngle);
        v("_tweenType", _tweenType);
        v("_delayBeforeA", _delayBeforeA);
        v("_delayBeforeB", _delayBeforeB);
        v("_duration", _duration);
    }

private:
    void Start(ABState leaving, float delay, float from, float to);
    void Apply(float v);

    Engine::Ref<Engine::Transform> _target;
    Engine::AnimationCurve _curve{{Engine::Keyframe(0, 0, 0, 0), Engine::Keyframe(1, 1, 0, 0)}};
    float _maxAngle = 35;  // degrees
    TweenType _tweenType = TweenType::Lerp;
    float _delayBeforeA = 0;
    float _delayBeforeB = 0;
    float _duration = 0;  // seconds

    // Runtime state: a copy starts with its own.
    struct RunState {
        ABState _currentState = ABState::AState;
        float _startTime = 0;
        float _from = 0, _to = 0;
    };
    Engine::FreshOnCopy<RunState> _run;
};

}  // namespace Tweening
