/*
 * Fades a canvas group's alpha between two states and switches its object, interactivity and
 * raycast blocking along the way. DoA and DoB apply the opening flags, jump to the opposite alpha
 * and register for frame updates. OnSystemUpdate waits out the delay, moves the alpha, and on
 * arrival unregisters before ReachA or ReachB applies the final flags and reports.
 */
#include "game/fx/ABCanvasFader.h"

#include <cmath>

#include "game/frame/UpdateSystem.h"
#include "game/fx/TweenClock.h"
#include "game/fx/TweenExt.h"

namespace Tweening {

using UpdateSys::UpdateSystem;

// A fader without a group still runs its states; its alpha reads as the target so a fade ends at once.
float ABCanvasFader::Alpha() const {
    return _cg ? _cg->alpha() : _run._destAlpha;
}
void ABCanvasFader::SetAlpha(float alpha) {
    if (_cg) _cg->SetAlpha(alpha);
}

void ABCanvasFader::DoA() {
    // Activated at the start so the fade can be seen. Deactivation waits for ApplyFlagsA, since
    // hiding the object now would hide the fade too.
    if (_enableGOOnA && _cgGO) _cgGO->SetActive(true);
    if (_cg) {
        if (_enableInteractivityOnA) _cg->SetInteractable(true);
        // Runs after the enabling line, so with both flags set the group is not interactive during
        // the fade.
        if (_disableInteractivityOnA) _cg->SetInteractable(false);
        _cg->SetBlocksRaycasts(_blockStateA);
    }
    SetAlpha(_bState);  // a fade to A always starts from B's alpha
    _run._delay = _delayBeforeA;
    _run._durationSpeed = _durationSpeedToA;
    _run._startTime = TweenClock::EngineTime() + _run._delay;
    _run._nextState = ABState::AState;
    _run._destAlpha = _aState;
    UpdateSystem::StartUpdate(*this);
}

void ABCanvasFader::DoB() {
    if (_enableGOOnB && _cgGO) _cgGO->SetActive(true);
    if (_cg) {
        if (_enableInteractivityOnB) _cg->SetInteractable(true);
        if (_disableInteractivityOnB) _cg->SetInteractable(false);
        _cg->SetBlocksRaycasts(_blockStateB);
    }
    // A fade to B interrupted halfway and restarted jumps back to A's alpha first.
    SetAlpha(_aState);
    _run._delay = _delayBeforeB;
    _run._durationSpeed = _durationSpeedToB;
    _run._startTime = TweenClock::EngineTime() + _run._delay;
    _run._nextState = ABState::BState;
    _run._destAlpha = _bState;
    UpdateSystem::StartUpdate(*this);
}

void ABCanvasFader::OnSystemUpdate(float deltaTime) {
    float dt = _ignoreUpdateTimeScale ? TweenClock::EngineDelta() : deltaTime;
    _run._delay -= dt;
    if (_run._delay > 0) return;
    // Lerp gets elapsed time over duration: 0.1 s into 0.5 s is 0.2. Other types get a step: speed
    // 2 over 0.02 s is 0.04. Both are applied from the current alpha, not from the one the fade
    // began with.
    float progress = _tweenType == TweenType::Lerp
                         ? (TweenClock::EngineTime() - _run._startTime) / _run._durationSpeed
                         : _run._durationSpeed * dt;
    float alpha = TweenExt::DoOperation(_tweenType, Alpha(), _run._destAlpha, progress);
    SetAlpha(alpha);
    if (std::fabs(alpha - _run._destAlpha) <= _tolerance) {
        // Unregistering comes first so that a handler which starts the opposite fade keeps its
        // registration.
        UpdateSystem::StopUpdate(*this);
        if (_run._nextState == ABState::AState)
            ReachA();
        else
            ReachB();
    }
}

// State A's flags, in the order reaching A applies them.
void ABCanvasFader::ApplyFlagsA() {
    if (_enableGOOnA && _cgGO) _cgGO->SetActive(true);
    // With both object flags set, this later call wins and the object ends inactive.
    if (_disableGOOnA && _cgGO) _cgGO->SetActive(false);
    if (_cg) {
        if (_disableInteractivityOnA) _cg->SetInteractable(false);
        // Enabling comes last here, so it wins when both interactivity flags are set, unlike in
        // DoA.
        if (_enableInteractivityOnA) _cg->SetInteractable(true);
    }
}

void ABCanvasFader::ApplyFlagsB() {
    if (_enableGOOnB && _cgGO) _cgGO->SetActive(true);
    if (_cg && _enableInteractivityOnB) _cg->SetInteractable(true);
    if (_disableGOOnB && _cgGO) _cgGO->SetActive(false);
    // For B the disabling call is last and wins.
    if (_cg && _disableInteractivityOnB) _cg->SetInteractable(false);
}

void ABCanvasFader::ReachA() {
    ApplyFlagsA();
    _run._currentState = ABState::AState;
    AReached.OnNext({});
}

void ABCanvasFader::ReachB() {
    ApplyFlagsB();
    _run._currentState = ABState::BState;
    BReached.OnNext({});
}

// A jump applies the state's flags as reaching it would, but reports nothing.
void ABCanvasFader::ForceA() {
    // Ends a running fade first, or its next update would move the alpha away from the forced
    // value.
    Stop();
    SetAlpha(_aState);
    ApplyFlagsA();
}

void ABCanvasFader::ForceB() {
    Stop();
    SetAlpha(_bState);
    ApplyFlagsB();
}

void ABCanvasFader::Stop() {
    UpdateSystem::StopUpdate(*this);
}

}  // namespace Tweening
