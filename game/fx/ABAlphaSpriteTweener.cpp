/*
 * Fades a list of sprites by mapping elapsed time to a curve position and writing the resulting
 * alpha to each one. DoA and DoB fill the run state and register for frame updates; OnSystemUpdate
 * advances the fade, then unregisters and reports the end state.
 */
#include "game/fx/ABAlphaSpriteTweener.h"

#include "game/frame/UpdateSystem.h"
#include "game/fx/TweenClock.h"
#include "game/fx/TweenExt.h"

namespace Tweening {

using UpdateSys::UpdateSystem;

float ABAlphaSpriteTweener::Clock() const {
    return _ignoreUpdateTimeScale ? TweenClock::EngineTime() : TweenClock::UpdateTime();
}

// CustomCurve reads the curve at the position; any other type steps from `from` to `to` by it.
float ABAlphaSpriteTweener::AlphaAt(float x) const {
    if (_tweenType == TweenType::CustomCurve) return _customCurve.Evaluate(x);
    return TweenExt::DoOperation(_tweenType, _run._from, _run._to, x);
}

void ABAlphaSpriteTweener::SetAlpha(float alpha) {
    for (auto& sprite : _sprites)
        if (sprite) sprite->SetAlpha(alpha);
}

void ABAlphaSpriteTweener::Start(ABState leaving, float from, float to, float duration) {
    // Holds the state being left until the fade completes, and so tells OnSystemUpdate which end
    // it is heading for.
    _run._currentState = leaving;
    _run._startTime = Clock();
    _run._duration = duration;
    _run._from = from;
    _run._to = to;
    UpdateSystem::StartUpdate(*this);
}

void ABAlphaSpriteTweener::DoA() {
    Start(ABState::BState, 1, 0, _durationToA);
}
void ABAlphaSpriteTweener::DoB() {
    Start(ABState::AState, 0, 1, _durationToB);
}

void ABAlphaSpriteTweener::OnSystemUpdate(float) {
    // Progress is clamped to 0..1. Towards A, 0.5 s into a 2 s fade gives p = 0.25 and a curve
    // position of 0.75.
    float p = Engine::Mathf::Clamp01((Clock() - _run._startTime) / _run._duration);
    SetAlpha(AlphaAt(_run._from + (_run._to - _run._from) * p));
    OnTween.OnNext({});
    if (p < 1.0f) return;
    // Stopping before the events matters: a handler that calls DoA or DoB registers again, and the
    // last call wins.
    Stop();
    if (_run._currentState == ABState::BState) {
        _run._currentState = ABState::AState;
        AReached.OnNext({});
    } else {
        _run._currentState = ABState::BState;
        BReached.OnNext({});
    }
}

void ABAlphaSpriteTweener::ForceA() {
    Stop();
    _run._currentState = ABState::AState;
    SetAlpha(_customCurve.Evaluate(0));
}
void ABAlphaSpriteTweener::ForceB() {
    Stop();
    _run._currentState = ABState::BState;
    SetAlpha(_customCurve.Evaluate(1));
}

void ABAlphaSpriteTweener::Stop() {
    UpdateSystem::StopUpdate(*this);
}

}  // namespace Tweening
