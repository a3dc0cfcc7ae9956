/*
 * Moves a transform between two points in local space, once or back and forth. DoA and DoB go
 * through Begin, where HeadFor fixes the endpoints, duration and start time before the object
 * joins the update system. Each update steps the position and fires OnTween until the target is
 * within tolerance, then reports; a loop turns round while staying registered.
 */
#include "game/fx/ABLocalMover.h"

#include "engine/core/Random.h"
#include "game/frame/UpdateSystem.h"
#include "game/fx/TweenClock.h"
#include "game/fx/TweenExt.h"

namespace Tweening {

using Engine::Vector3;
using UpdateSys::UpdateSystem;

// A missing point counts as the local origin.
Vector3 ABLocalMover::PointPosition(ABState state) const {
    const Engine::Ref<Engine::Transform>& point = state == ABState::AState ? _pointA : _pointB;
    return point ? point->localPosition() : Vector3{};
}

void ABLocalMover::HeadFor(ABState state) {
    _run._currentState = state;
    _run._to = PointPosition(state);
    // The start is the opposite point, and only the timed branch uses it; MoveTowards steps from
    // where the object is.
    _run._from = PointPosition(state == ABState::AState ? ABState::BState : ABState::AState);
    _run._duration = Engine::Random::Range(_minMaxSpeed.x, _minMaxSpeed.y);
    _run._startTime = TweenClock::EngineTime() + (state == ABState::AState ? _delayBeforeA : _delayBeforeB);
}

void ABLocalMover::Begin(ABState state) {
    // CurrentState names the target as soon as a move starts, so IsRunning is needed to tell an
    // arrived object from one still travelling. Repeating a request during a move restarts it.
    if (_run._currentState == state && !IsRunning()) return;
    HeadFor(state);
    SetIsRunning(true);
    OnStarted.OnNext({});
    UpdateSystem::StartUpdate(*this);
}

void ABLocalMover::DoA() {
    Begin(ABState::AState);
}
void ABLocalMover::DoB() {
    Begin(ABState::BState);
}

void ABLocalMover::OnSystemUpdate(float deltaTime) {
    if (!_objToMove) {
        Stop();
        return;
    }
    Vector3 position;
    if (_tweenType == TweenType::MoveTowards) {
        position = TweenExt::DoOperation(_tweenType, _objToMove->localPosition(), _run._to,
                                         _run._duration * deltaTime);
    } else {
        // Clamped, so the delay holds the start value.
        float p = Engine::Mathf::Clamp01((TweenClock::EngineTime() - _run._startTime) / _run._duration);
        position = TweenExt::DoOperation(_tweenType, _run._from, _run._to, p);
    }
    _objToMove->SetLocalPosition(position);
    // Both sides are squared distances: a _sqrTolerance of 0.01 accepts a remaining gap of 0.1.
    if ((position - _run._to).sqrMagnitude() > _sqrTolerance) {
        OnTween.OnNext({});
        return;
    }
    ABState reached = _run._currentState;
    if (_loop) {
        // Report comes first because HeadFor overwrites CurrentState with the next target. HeadFor
        // also draws a new duration for the way back.
        Report(reached);
        HeadFor(reached == ABState::AState ? ABState::BState : ABState::AState);
        return;
    }
    SetIsRunning(false);
    UpdateSystem::StopUpdate(*this);
    Report(reached);
}

void ABLocalMover::Report(ABState state) {
    _run._currentState = state;
    if (state == ABState::AState)
        AReached.OnNext({});
    else
        BReached.OnNext({});
    Complete.OnNext({});
}

void ABLocalMover::ForceA() {
    HeadFor(ABState::AState);
    if (_objToMove) _objToMove->SetLocalPosition(_run._to);
    Report(ABState::AState);
}
void ABLocalMover::ForceB() {
    HeadFor(ABState::BState);
    if (_objToMove) _objToMove->SetLocalPosition(_run._to);
    Report(ABState::BState);
}

void ABLocalMover::Stop() {
    SetIsRunning(false);
    UpdateSystem::StopUpdate(*this);
}

void ABLocalMover::OnEnable() {
    if (_runSeparately) DoB();
}

}  // namespace Tweening
