/*
 * Moves a transform in world space towards a point whose position is read once per start.
 * StartHeading stores the target, delay and start time and joins the update system; OnSystemUpdate
 * waits out the delay, steps the object and passes the arrival to Report. Report records the state
 * and, when looping, starts the opposite heading.
 */
#include "game/fx/ABMover.h"

#include "game/frame/UpdateSystem.h"
#include "game/fx/TweenClock.h"
#include "game/fx/TweenExt.h"

namespace Tweening {

using UpdateSys::UpdateSystem;

void ABMover::StartHeading(ABState state) {
    bool toA = state == ABState::AState;
    const Engine::Ref<Engine::Transform>& point = toA ? _pointA : _pointB;
    if (point) _run._target = point->position();
    _run._heading = state;
    _run._delay = toA ? _delayBeforeA : _delayBeforeB;
    // Adding the delay makes timed progress count from the end of the wait: with a delay of 1 and
    // a duration of 2, p is 0.5 two seconds after the call.
    _run._startTime = TweenClock::EngineTime() + _run._delay;
    SetIsRunning(true);
    UpdateSystem::StartUpdate(*this);
    OnStarted.OnNext({});
}

void ABMover::DoA() {
    StartHeading(ABState::AState);
}
void ABMover::DoB() {
    StartHeading(ABState::BState);
}

void ABMover::OnSystemUpdate(float deltaTime) {
    if (!_objToMove) {
        Stop();
        return;
    }
    float dt = _ignoreTimeScale ? TweenClock::EngineDelta() : deltaTime;
    _run._delay -= dt;
    if (_run._delay > 0) return;
    float p = _tweenType == TweenType::MoveTowards ? _duration * dt
                                                   : (TweenClock::EngineTime() - _run._startTime) / _duration;
    Engine::Vector3 position = TweenExt::DoOperation(_tweenType, _objToMove->position(), _run._target, p);
    _objToMove->SetPosition(position);
    if ((position - _run._target).sqrMagnitude() <= _sqrTolerance) {
        // This must come before Report, because a looping Report registers the object again for
        // the way back.
        SetIsRunning(false);
        UpdateSystem::StopUpdate(*this);
        Report(_run._heading);
    } else {
        OnTween.OnNext({});
    }
}

void ABMover::Report(ABState state) {
    _run._currentState = state;
    if (state == ABState::AState)
        AReached.OnNext({});
    else
        BReached.OnNext({});
    Complete.OnNext({});
    // ForceA and ForceB also pass through here, so with _loop set a jump starts a tween to the
    // other state.
    if (_loop) {
        if (state == ABState::AState)
            DoB();
        else
            DoA();
    }
}

void ABMover::ForceA() {
    if (!_objToMove || !_pointA) return;
    _objToMove->SetPosition(_pointA->position());
    Report(ABState::AState);
}
void ABMover::ForceB() {
    if (!_objToMove || !_pointB) return;
    _objToMove->SetPosition(_pointB->position());
    Report(ABState::BState);
}

void ABMover::Stop() {
    UpdateSystem::StopUpdate(*this);
}

void ABMover::OnEnable() {
    if (!_autoRun) return;
    ForceA();
    DoB();
}

}  // namespace Tweening
