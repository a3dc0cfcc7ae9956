#pragma once
// ABAnchoredMover: moves an interface rectangle's anchored position between the x and y of
// _initialA (state A) and _destinationB (state B).

#include "engine/assets/RemapFields.h"
#include "engine/scene/Ref.h"
#include "engine/ui/RectTransform.h"
#include "game/fx/Tweener.h"

namespace Tweening {

class ABAnchoredMover final : public ABTweener {
public:
    ABAnchoredMover() = default;
    std::string TypeName() const override { return "ABAnchoredMover"; }
    SPELLRAIL_CLONABLE(ABAnchoredMover)

    ABState CurrentState() const override { return _run._currentState; }
    void SetCurrentState(ABState state) override { _run._currentState = state; }
    void DoA() override;
    void DoB() override;
    // Set the position (when the rectangle exists) and report reaching it.
    void ForceA() override;
    void ForceB() override;
    // Also forgets the heading.
    void Stop() override;

    void OnSystemUpdate(float deltaTime) override;

    Engine::Vector3 InitialA() const { return _initialA; }
    void SetInitialA(Engine::Vector3 v) { _initialA = v; }
    Engine::Vector3 DestinationB() const { return _destinationB; }
    void SetDestinationB(Engine::Vector3 v) { _destinationB = v; }

    template <class V>
    void Reflect(V& v) {
        v("_initialA", _initialA);
        v("_destinationB", _destinationB);
        v("_tweenType", _tweenType);
        v("_objToMove", _objToMove);
        v("_movementSpeed", _movementSpeed);
        v("_tolerance", _tolerance);
        v("_sqrTolerance", _sqrTolerance);
        v("_delayBeforeA", _delayBeforeA);
        v("_delayBeforeB", _delayBeforeB);
    }

private:
    enum class Heading { None, A, B };
    void Begin(Heading heading);
    void Report(ABState state);

    Engine::Vector3 _initialA, _destinationB;
    TweenType _tweenType = TweenType::MoveTowards;
    Engine::Ref<Engine::RectTransform> _objToMove;
    float _movementSpeed = 0;  // seconds, or units per second for MoveTowards
    float _tolerance = 0;
    float _sqrTolerance = 0;
    float _delayBeforeA = 0;
    float _delayBeforeB = 0;

    // Runtime state: a copy starts with its own.
    struct RunState {
        ABState _currentState = ABState::AState;
        Heading _heading = Heading::None;
        float _startTime = 0;
        float _delay = 0;
    };
    Engine::FreshOnCopy<RunState> _run;
};

}  // namespace Tweening
