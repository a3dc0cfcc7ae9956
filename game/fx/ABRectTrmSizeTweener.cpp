/*
 * Resizes a rectangle towards one of two sizes after an optional delay. DoA and DoB refill the
 * loop counter, and HeadFor loads the sizes, duration and delay of the heading; OnSystemUpdate
 * then steps the size until it is close enough. A single run ends in Reach, which records and
 * reports the state, while a looping run turns round through HeadFor until its counter is used up.
 */
#include "game/fx/ABRectTrmSizeTweener.h"

#include "game/frame/UpdateSystem.h"
#include "game/fx/TweenClock.h"
#include "game/fx/TweenExt.h"

namespace Tweening {

using Engine::RectTransform;
using Engine::Vector2;
using UpdateSys::UpdateSystem;

// Size and SetSize use _objToResize unchecked, so callers must test it first.
Vector2 ABRectTrmSizeTweener::Size() const {
    return _objToResize->rect().size();
}
void ABRectTrmSizeTweener::SetSize(Vector2 size) {
    _objToResize->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, size.x);
    _objToResize->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, size.y);
}

void ABRectTrmSizeTweener::HeadFor(ABState state) {
    bool toA = state == ABState::AState;
    _run._heading = state;
    _run._destSize = toA ? _sizeA : _sizeB;
    // Timed tweens start from the opposite state's configured size; MoveTowards steps from the
    // measured size instead.
    _run._startSize = toA ? _sizeB : _sizeA;
    _run._duration = toA ? _durationToA : _durationToB;
    _run._delayTimer = toA ? _delayBeforeA : _delayBeforeB;
    _run._startTime = TweenClock::EngineTime() + _run._delayTimer;
}

void ABRectTrmSizeTweener::DoA() {
    _run._loopCountLeft = _loopCount;
    HeadFor(ABState::AState);
    SetIsRunning(true);
    UpdateSystem::StartUpdate(*this);
}
void ABRectTrmSizeTweener::DoB() {
    _run._loopCountLeft = _loopCount;
    HeadFor(ABState::BState);
    SetIsRunning(true);
    UpdateSystem::StartUpdate(*this);
}

void ABRectTrmSizeTweener::OnSystemUpdate(float deltaTime) {
    if (!_objToResize) {
        Stop();
        return;
    }
    float dt = _ignoreUpdateTimeScale ? TweenClock::EngineDelta() : deltaTime;
    // A delay of 0.25 with deltas of 0.1 leaves 0.15, 0.05 and then -0.05, so the third update is
    // the first to resize.
    _run._delayTimer -= dt;
    if (_run._delayTimer > 0) return;
    bool moveTowards = _tweenType == TweenType::MoveTowards;
    float p =
        moveTowards ? dt * _run._duration : (TweenClock::EngineTime() - _run._startTime) / _run._duration;
    Vector2 size =
        TweenExt::DoOperation(_tweenType, moveTowards ? Size() : _run._startSize, _run._destSize, p);
    SetSize(size);
    // The tolerance is squared: the default of 0.1 accepts a remaining distance of about 0.32.
    if ((size - _run._destSize).sqrMagnitude() > _sqrTolerance) return;
    if (!_loop) {
        // Deregistering before Reach lets a handler start another tween that stays registered.
        UpdateSystem::StopUpdate(*this);
        SetIsRunning(false);
        Reach(_run._heading);
        return;
    }
    // A loop turn reports the state it turned at and counts down; there is no endless loop.
    if (_run._heading == ABState::AState)
        AReached.OnNext({});
    else
        BReached.OnNext({});
    HeadFor(_run._heading == ABState::AState ? ABState::BState : ABState::AState);
    // With _loopCount at 2, the first two arrivals lower the counter to 1 and 0, and the third
    // leaves the update system.
    if (_run._loopCountLeft - 1 < 0)
        UpdateSystem::StopUpdate(*this);
    else
        _run._loopCountLeft -= 1;
}

void ABRectTrmSizeTweener::Reach(ABState state) {
    _run._currentState = state;
    if (state == ABState::AState)
        AReached.OnNext({});
    else
        BReached.OnNext({});
}

void ABRectTrmSizeTweener::ForceA() {
    if (_objToResize) SetSize(_sizeA);
    Reach(ABState::AState);
}
void ABRectTrmSizeTweener::ForceB() {
    if (_objToResize) SetSize(_sizeB);
    Reach(ABState::BState);
}

void ABRectTrmSizeTweener::Stop() {
    SetIsRunning(false);
    UpdateSystem::StopUpdate(*this);
}

void ABRectTrmSizeTweener::SetSizeA(Vector2 size) {
    _sizeA = size;
    // Only a running tween that heads for A takes the new size at once; otherwise HeadFor picks it
    // up at the next start or turn.
    if (IsRunning() && _run._heading == ABState::AState) {
        _run._destSize = size;
        if (_objToResize) _run._startSize = Size();
    }
}
void ABRectTrmSizeTweener::SetSizeB(Vector2 size) {
    _sizeB = size;
    if (IsRunning() && _run._heading == ABState::BState) {
        _run._destSize = size;
        if (_objToResize) _run._startSize = Size();
    }
}

}  // namespace Tweening
