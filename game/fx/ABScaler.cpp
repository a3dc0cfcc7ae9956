/*
 * Scales a transform between two configured scales, by steps, by elapsed time or along a curve.
 * DoA and DoB refill the loop counter, and HeadFor loads one leg of the movement; OnSystemUpdate
 * waits out the delay, writes the new scale and tests for arrival. A single run ends in Reach,
 * which records and reports the state, while a loop reports, loads the opposite leg and counts
 * down.
 */
#include "game/fx/ABScaler.h"

#include <algorithm>

#include "game/frame/UpdateSystem.h"
#include "game/fx/TweenClock.h"
#include "game/fx/TweenExt.h"

namespace Tweening {

using Engine::Vector3;
using UpdateSys::UpdateSystem;

// The start time and the progress must both come from this clock; mixing the two time sources
// would shift p.
float ABScaler::Clock() const {
    return _ignoreUpdateTimeScale ? TweenClock::EngineTime() : TweenClock::UpdateTime();
}

void ABScaler::HeadFor(ABState state) {
    bool toA = state == ABState::AState;
    _run._destScale = toA ? _scaleA : _scaleB;
    _run._startScale = toA ? _scaleB : _scaleA;
    _run._scaleDuration = toA ? _durationToA : _durationToB;
    // HeadFor keeps these two flags opposite. They name the leg under way for the loop turns, the
    // final report and the scale setters.
    _run._aScale = toA;
    _run._bScale = !toA;
    float delay = toA ? _delayBeforeA : _delayBeforeB;
    _run._startTime = Clock() + delay;
    _run._delayTimer = delay;
}

void ABScaler::DoA() {
    _run._loopCountLeft = _loopCount;
    HeadFor(ABState::AState);
    SetIsRunning(true);
    UpdateSystem::StartUpdate(*this);
}

void ABScaler::DoB() {
    _run._loopCountLeft = _loopCount;
    HeadFor(ABState::BState);
    SetIsRunning(true);
    UpdateSystem::StartUpdate(*this);
}

void ABScaler::OnSystemUpdate(float deltaTime) {
    if (!_objToScale) {  // the scaled object is gone: nothing left to animate
        Stop();
        return;
    }
    float dt = _ignoreUpdateTimeScale ? TweenClock::EngineDelta() : deltaTime;
    _run._delayTimer -= dt;
    if (_run._delayTimer > 0) return;

    bool moveTowards = _tweenType == TweenType::MoveTowards;
    // MoveTowards gets the distance allowed in this frame, the other types the elapsed fraction:
    // 0.5 s into a leg of 2 s gives 0.25.
    float p = moveTowards ? dt * _run._scaleDuration : (Clock() - _run._startTime) / _run._scaleDuration;
    Vector3 scale;
    if (_tweenType == TweenType::CustomCurve) {
        // The curve's value is itself the scale for all three axes; the configured scales are not
        // mixed in.
        float s = _customCurve.Evaluate(p);
        scale = {s, s, s};
    } else {
        Vector3 from = moveTowards ? _objToScale->localScale() : _run._startScale;
        scale = TweenExt::DoOperation(_tweenType, from, _run._destScale, p);
    }
    // Negative components become 0, so a curve value of -0.1 cannot mirror the object.
    scale = {std::max(scale.x, 0.0f), std::max(scale.y, 0.0f), std::max(scale.z, 0.0f)};
    _objToScale->SetLocalScale(scale);

    auto arrivedAt = [&](Vector3 target) {
        // Timed and curve tweens arrive by time, so a curve need not end at the target scale to
        // finish.
        return moveTowards ? (scale - target).sqrMagnitude() <= _sqrTolerance : p >= 1.0f;
    };
    if (!_loop) {
        if (arrivedAt(_run._destScale)) {
            UpdateSystem::StopUpdate(*this);
            SetIsRunning(false);
            Reach(_run._aScale ? ABState::AState : ABState::BState);
        }
        return;
    }
    // A loop turn reports the state it turned at but leaves CurrentState alone; a counted loop that
    // runs out leaves the update system with IsRunning still set.
    auto countDown = [&] {
        if (_infiniteLoop) return;
        // With _loopCount at 1, the first turn lowers the counter to 0 and the second leaves the
        // update system.
        if (_run._loopCountLeft - 1 < 0)
            UpdateSystem::StopUpdate(*this);
        else
            _run._loopCountLeft -= 1;
    };
    // Only one branch may run per update: HeadFor has just set the opposite flag, and testing it
    // with the old p, already at 1 or more, would turn a timed leg round again at once.
    if (_run._aScale && arrivedAt(_scaleA)) {
        AReached.OnNext({});
        HeadFor(ABState::BState);
        countDown();
    } else if (_run._bScale && arrivedAt(_scaleB)) {
        BReached.OnNext({});
        HeadFor(ABState::AState);
        countDown();
    }
}

void ABScaler::Reach(ABState state) {
    _run._currentState = state;
    if (state == ABState::AState)
        AReached.OnNext({});
    else
        BReached.OnNext({});
}

// A jump does not stop a running tween.
void ABScaler::ForceA() {
    if (_objToScale) _objToScale->SetLocalScale(_scaleA);
    Reach(ABState::AState);
}

void ABScaler::ForceB() {
    if (_objToScale) _objToScale->SetLocalScale(_scaleB);
    Reach(ABState::BState);
}

void ABScaler::Stop() {
    SetIsRunning(false);
    UpdateSystem::StopUpdate(*this);
}

void ABScaler::SetScaleA(Vector3 scale) {
    _scaleA = scale;
    // A running leg towards A is retargeted from the object's present scale; otherwise the new
    // value waits for the next HeadFor.
    if (_run._aScale && IsRunning()) {
        _run._destScale = scale;
        if (_objToScale) _run._startScale = _objToScale->localScale();
    }
}

void ABScaler::SetScaleB(Vector3 scale) {
    _scaleB = scale;
    if (_run._bScale && IsRunning()) {
        _run._destScale = scale;
        if (_objToScale) _run._startScale = _objToScale->localScale();
    }
}

}  // namespace Tweening
