/*
 * Moves a rectangle between two anchored positions, one frame update at a time. DoA and DoB record
 * a heading and a delay, OnSystemUpdate waits out the delay and steps towards the target, and
 * arrival within tolerance ends the run and reports the state.
 */
#include "game/fx/ABAnchoredMover.h"

#include "game/frame/UpdateSystem.h"
#include "game/fx/TweenClock.h"
#include "game/fx/TweenExt.h"

namespace Tweening {

using Engine::Vector2;
using UpdateSys::UpdateSystem;

namespace {
Vector2 XY(Engine::Vector3 v) {
    return {v.x, v.y};
}
}  // namespace

void ABAnchoredMover::Begin(Heading heading) {
    _run._heading = heading;
    _run._delay = heading == Heading::A ? _delayBeforeA : _delayBeforeB;
    // The delay is included, so timed progress counts from the end of the wait.
    _run._startTime = TweenClock::EngineTime() + _run._delay;
    SetIsRunning(true);
    UpdateSystem::StartUpdate(*this);
}

void ABAnchoredMover::DoA() {
    Begin(Heading::A);
}
void ABAnchoredMover::DoB() {
    Begin(Heading::B);
}

void ABAnchoredMover::OnSystemUpdate(float deltaTime) {
    // Stop clears the heading, so a call that still arrives afterwards moves nothing.
    if (!_objToMove || _run._heading == Heading::None) {
        Stop();
        return;
    }
    _run._delay -= deltaTime;
    if (_run._delay > 0) return;
    bool toA = _run._heading == Heading::A;
    Vector2 target = XY(toA ? _initialA : _destinationB);
    Vector2 position;
    if (_tweenType == TweenType::MoveTowards) {
        // MoveTowards starts from the current position with a step length: speed 100 over 0.02 s
        // is 2 units. The other types start from the opposite end with a time fraction: 0.5 s into
        // a 2 s move is 0.25.
        position = TweenExt::DoOperation(_tweenType, _objToMove->anchoredPosition(), target,
                                         _movementSpeed * deltaTime);
    } else {
        float p = (TweenClock::EngineTime() - _run._startTime) / _movementSpeed;
        position = TweenExt::DoOperation(_tweenType, XY(toA ? _destinationB : _initialA), target, p);
    }
    _objToMove->SetAnchoredPosition(position);
    // Compares squared lengths, so _sqrTolerance 0.01 accepts a distance of 0.1.
    if ((position - target).sqrMagnitude() <= _sqrTolerance) {
        SetIsRunning(false);
        UpdateSystem::StopUpdate(*this);
        // Reported last, so a handler can start the return move without it being stopped here.
        Report(toA ? ABState::AState : ABState::BState);
    }
}

void ABAnchoredMover::Report(ABState state) {
    _run._currentState = state;
    if (state == ABState::AState)
        AReached.OnNext({});
    else
        BReached.OnNext({});
}

void ABAnchoredMover::ForceA() {
    if (!_objToMove) return;
    _objToMove->SetAnchoredPosition(XY(_initialA));
    Report(ABState::AState);
}
void ABAnchoredMover::ForceB() {
    if (!_objToMove) return;
    _objToMove->SetAnchoredPosition(XY(_destinationB));
    Report(ABState::BState);
}

void ABAnchoredMover::Stop() {
    SetIsRunning(false);
    _run._heading = Heading::None;
    UpdateSystem::StopUpdate(*this);
}

}  // namespace Tweening
