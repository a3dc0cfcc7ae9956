/*
 * Steps a graphic's colour towards one of two configured colours, frame by frame. DoA and DoB
 * store the heading and start time and join the update system; OnSystemUpdate then moves the
 * colour until it matches the target, records the state and reports it. Stop leaves the update
 * system without a report.
 */
#include "game/fx/ABColorTweener.h"

#include "game/frame/UpdateSystem.h"
#include "game/fx/TweenClock.h"
#include "game/fx/TweenExt.h"

namespace Tweening {

using Engine::Color;
using UpdateSys::UpdateSystem;

namespace {
// Compares the squared distance over all four channels, so colours match when closer than 1e-5: a
// gap of 0.001 in one channel gives 1e-6 and still counts as different.
bool SameColor(Color a, Color b) {
    Color d = a - b;
    return d.r * d.r + d.g * d.g + d.b * d.b + d.a * d.a < 1e-10f;
}
}  // namespace

void ABColorTweener::Start(ABState heading) {
    _run._heading = heading;
    _run._startTime = TweenClock::EngineTime();
    UpdateSystem::StartUpdate(*this);
}

void ABColorTweener::DoA() {
    Start(ABState::AState);
}
void ABColorTweener::DoB() {
    Start(ABState::BState);
}

void ABColorTweener::OnSystemUpdate(float deltaTime) {
    if (!_graphicToTween) {
        Stop();
        return;
    }
    Color target = _run._heading == ABState::AState ? _aColor : _bColor;
    float p = _tweenType == TweenType::MoveTowards
                  ? _durationSpeed * deltaTime
                  : (TweenClock::EngineTime() - _run._startTime) / _durationSpeed;
    Color color = TweenExt::DoOperation(_tweenType, _graphicToTween->color(), target, p);
    _graphicToTween->SetColor(color);
    if (!SameColor(color, target)) return;
    // Set before the subject fires, so a handler that reads CurrentState sees the state just
    // reached.
    _run._currentState = _run._heading;
    if (_run._heading == ABState::AState)
        AReached.OnNext({});
    else
        BReached.OnNext({});
    UpdateSystem::StopUpdate(*this);
}

void ABColorTweener::ForceA() {
    Stop();
    if (_graphicToTween) _graphicToTween->SetColor(_aColor);
    AReached.OnNext({});
}
void ABColorTweener::ForceB() {
    Stop();
    if (_graphicToTween) _graphicToTween->SetColor(_bColor);
    BReached.OnNext({});
}

void ABColorTweener::Stop() {
    UpdateSystem::StopUpdate(*this);
}

}  // namespace Tweening
