/*
 * Rotates a transform by sampling a curve with a value that travels between 0 and 1. DoA and DoB
 * choose the direction and join the update system; each update turns elapsed time into that value,
 * and Apply turns the value into an angle. Elapsed time alone ends the tween.
 */
#include "game/fx/ABCurveRotatorZ.h"

#include "game/frame/UpdateSystem.h"
#include "game/fx/TweenClock.h"
#include "game/fx/TweenExt.h"

namespace Tweening {

using UpdateSys::UpdateSystem;

void ABCurveRotatorZ::Apply(float v) {
    // A missing target is skipped here, so the tween still runs its time and reports.
    if (_target)
        _target->SetRotation(
            Engine::Quaternion::AngleAxis(_curve.Evaluate(v) * _maxAngle, Engine::Vector3::forward()));
}

// CurrentState holds the state being left while the tween runs; the end reports the other one.
void ABCurveRotatorZ::Start(ABState leaving, float delay, float from, float to) {
    _run._currentState = leaving;
    _run._startTime = TweenClock::EngineTime() + delay;
    _run._from = from;
    _run._to = to;
    UpdateSystem::StartUpdate(*this);
}

void ABCurveRotatorZ::DoA() {
    Start(ABState::BState, _delayBeforeA, 1, 0);
}
void ABCurveRotatorZ::DoB() {
    Start(ABState::AState, _delayBeforeB, 0, 1);
}

void ABCurveRotatorZ::OnSystemUpdate(float) {
    float t = (TweenClock::EngineTime() - _run._startTime) / _duration;
    Apply(TweenExt::DoOperation(_tweenType, _run._from, _run._to, t));
    if (t < 1.0f) return;
    // Leaving the update system first lets a handler start the next tween without having it
    // cancelled here.
    UpdateSystem::StopUpdate(*this);
    if (_run._currentState == ABState::BState) {
        _run._currentState = ABState::AState;
        AReached.OnNext({});
    } else {
        _run._currentState = ABState::BState;
        BReached.OnNext({});
    }
    Complete.OnNext({});
}

void ABCurveRotatorZ::ForceA() {
    _run._currentState = ABState::AState;
    Apply(0);
}
void ABCurveRotatorZ::ForceB() {
    _run._currentState = ABState::BState;
    Apply(1);
}

void ABCurveRotatorZ::Stop() {
    UpdateSystem::StopUpdate(*this);
}

}  // namespace Tweening
