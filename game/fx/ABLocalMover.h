#pragma once
// ABLocalMover: moves an object's local position between the local positions of two point
// transforms. Each start draws its duration (or, for MoveTowards, its speed) between the two values
// of _minMaxSpeed. Starting a heading sets CurrentState to its target at once; asking again for the
// state it already reached does nothing.

#include "engine/assets/RemapFields.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"
#include "game/fx/Tweener.h"

namespace Tweening {

class ABLocalMover final : public ABTweener {
public:
    ABLocalMover() = default;
    std::string TypeName() const override { return "ABLocalMover"; }
    SPELLRAIL_CLONABLE(ABLocalMover)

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
        v("_pointA", _pointA);
        v("_pointB", _pointB);
        v("_tweenType", _tweenType);
        v("_objToMove", _objToMove);
        v("_minMaxSpeed", _minMaxSpeed);
        v("_delayBeforeA", _delayBeforeA);
        v("_delayBeforeB", _delayBeforeB);
        v("_tolerance", _tolerance);
        v("_sqrTolerance", _sqrTolerance);
        v("_loop", _loop);
        v("_runSeparately", _runSeparately);
    }

protected:
    // With _runSeparately, every enable moves to B.
    void OnEnable() override;

private:
    void HeadFor(ABState state);
    void Begin(ABState state);
    void Report(ABState state);
    Engine::Vector3 PointPosition(ABState state) const;

    Engine::Ref<Engine::Transform> _pointA, _pointB;
    TweenType _tweenType = TweenType::MoveTowards;
    Engine::Ref<Engine::Transform> _objToMove;
    Engine::Vector2 _minMaxSpeed;  // seconds, or units per second for MoveTowards
    float _delayBeforeA = 0;
    float _delayBeforeB = 0;
    float _tolerance = 0;
    float _sqrTolerance = 0;
    bool _loop = false;
    bool _runSeparately = false;

    // Runtime state: a copy starts with its own.
    struct RunState {
        ABState _currentState = ABState::AState;
        Engine::Vector3 _from, _to;
        float _duration = 0;
        float _startTime = 0;
    };
    Engine::FreshOnCopy<RunState> _run;
};

}  // namespace Tweening
