#pragma once
// ABMover: moves an object's world position between the positions of two point transforms, read
// when a tween starts. It fires OnStarted when a tween starts, OnTween on every frame before it
// arrives, and on arrival reports the state and Complete; with _loop it then heads back at once.

#include "engine/assets/RemapFields.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"
#include "game/fx/Tweener.h"

namespace Tweening {

class ABMover final : public ABTweener {
public:
    ABMover() = default;
    std::string TypeName() const override { return "ABMover"; }
    SPELLRAIL_CLONABLE(ABMover)

    ABState CurrentState() const override { return _run._currentState; }
    void SetCurrentState(ABState state) override { _run._currentState = state; }
    void DoA() override;
    void DoB() override;
    // Place the object on the point and report reaching it; nothing when the object or point is gone.
    void ForceA() override;
    void ForceB() override;
    void Stop() override;

    void OnSystemUpdate(float deltaTime) override;

    template <class V>
    void Reflect(V& v) {
        v("_autoRun", _autoRun);
        v("_loop", _loop);
        v("_pointA", _pointA);
        v("_pointB", _pointB);
        v("_tweenType", _tweenType);
        v("_objToMove", _objToMove);
        v("_duration", _duration);
        v("_delayBeforeA", _delayBeforeA);
        v("_delayBeforeB", _delayBeforeB);
        v("_ignoreTimeScale", _ignoreTimeScale);
        v("_tolerance", _tolerance);
        v("_sqrTolerance", _sqrTolerance);
    }

protected:
    // With _autoRun, every enable jumps to A and moves to B.
    void OnEnable() override;

private:
    void StartHeading(ABState state);
    void Report(ABState state);

    bool _autoRun = false;
    bool _loop = false;
    Engine::Ref<Engine::Transform> _pointA, _pointB;
    TweenType _tweenType = TweenType::MoveTowards;
    Engine::Ref<Engine::Transform> _objToMove;
    float _duration = 2;  // seconds, or units per second for MoveTowards
    float _delayBeforeA = 0;
    float _delayBeforeB = 0;
    bool _ignoreTimeScale = false;
    float _tolerance = 0;
    float _sqrTolerance = 0;

    // Runtime state: a copy starts with its own.
    struct RunState {
        ABState _currentState = ABState::AState;
        ABState _heading = ABState::AState;
        Engine::Vector3 _target;
        float _startTime = 0;
        float _delay = 0;
    };
    Engine::FreshOnCopy<RunState> _run;
};

}  // namespace Tweening
