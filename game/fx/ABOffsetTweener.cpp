/*
 * Slides a rectangle's offsets linearly from their values at the start to those of the chosen
 * state. Begin captures the current offsets and joins the update system, and OnSystemUpdate
 * interpolates both corners by elapsed time and reports at the end. Jump writes the final offsets
 * directly.
 */
#include "game/fx/ABOffsetTweener.h"

#include "game/frame/UpdateSystem.h"
#include "game/fx/TweenClock.h"

namespace Tweening {

using Engine::Vector2;
using UpdateSys::UpdateSystem;

void ABOffsetTweener::Apply(Vector2 min, Vector2 max) {
    _objToTween->SetOffsetMin(min);
    _objToTween->SetOffsetMax(max);
}

void ABOffsetTweener::Begin(ABState heading) {
    _run._heading = heading;
    _run._startTime = TweenClock::EngineTime();
    if (_objToTween) {
        // Starting from the current offsets lets a tween that interrupts another carry on from
        // where the edges are.
        _run._startMin = _objToTween->offsetMin();
        _run._startMax = _objToTween->offsetMax();
    }
    UpdateSystem::StartUpdate(*this);
}

void ABOffsetTweener::DoA() {
    Begin(ABState::AState);
}
void ABOffsetTweener::DoB() {
    Begin(ABState::BState);
}

void ABOffsetTweener::OnSystemUpdate(float) {
    if (!_objToTween) {
        Stop();
        return;
    }
    bool toA = _run._heading == ABState::AState;
    Vector2 min = toA ? _ALeftTop : _BLeftTop;
    // The upper-right corner is stored as insets, hence the negation: (10, 20) gives an offsetMax
    // of (-10, -20).
    Vector2 max = -(toA ? _ARightBottom : _BRightBottom);
    float p = (TweenClock::EngineTime() - _run._startTime) / _tweenDuration;
    // The clamp stops a late frame from overshooting: p of 1.2 gives k of 1, while the unclamped p
    // decides the end.
    float k = Engine::Mathf::Clamp01(p);
    Apply(_run._startMin + (min - _run._startMin) * k, _run._startMax + (max - _run._startMax) * k);
    if (p < 1.0f) return;
    if (toA)
        AReached.OnNext({});
    else
        BReached.OnNext({});
    Stop();
}

void ABOffsetTweener::Jump(ABState state) {
    if (_objToTween) {
        _run._startMin = _objToTween->offsetMin();
        _run._startMax = _objToTween->offsetMax();
        bool toA = state == ABState::AState;
        Apply(toA ? _ALeftTop : _BLeftTop, -(toA ? _ARightBottom : _BRightBottom));
    }
    Stop();
}

void ABOffsetTweener::ForceA() {
    Jump(ABState::AState);
}
void ABOffsetTweener::ForceB() {
    Jump(ABState::BState);
}

void ABOffsetTweener::Stop() {
    UpdateSystem::StopUpdate(*this);
}

}  // namespace Tweening
