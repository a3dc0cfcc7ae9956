#include "game/fx/ABCanvasFader.h"

#include <cmath>

#include "game/frame/UpdateSystem.h"
#include "game/fx/TweenClock.h"
#include "game/fx/TweenExt.h"

namespace Tweening {

using UpdateSys::UpdateSystem;

// A fader without a group still runs its states; its alpha reads as the target so a fade ends at once.
float ABCanvasFader::Alpha() const {
    return _cg ? _cg->alpha() : _destAlpha;
}
void ABCanvasFader::SetAlpha(float alpha) {
    if (_cg) _cg->SetAlpha(alpha);
}

void ABCanvasFader::DoA() {
    if (_enableGOOnA && _cgGO) _cgGO->SetActive(true);
    if (_cg) {
        if (_enableInteractivityOnA) _cg->SetInteractable(true);
        if (_disableInteractivityOnA) _cg->SetInteractable(false);
        _cg->SetBlocksRaycasts(_blockStateA);
    }
    SetAlpha(_bState);  // a fade to A always starts from B's alpha
    _delay = _delayBeforeA;
    _durationSpeed = _durationSpeedToA;
    _startTime = TweenClock::EngineTime() + _delay;
    _nextState = ABState::AState;
    _destAlpha = _aState;
    UpdateSystem::StartUpdate(*this);
}

void ABCanvasFader::DoB() {
    if (_enableGOOnB && _cgGO) _cgGO->SetActive(true);
    if (_cg) {
        if (_enableInteractivityOnB) _cg->SetInteractable(true);
        if (_disableInteractivityOnB) _cg->SetInteractable(false);
        _cg->SetBlocksRaycasts(_blockStateB);
    }
    SetAlpha(_aState);
    _delay = _delayBeforeB;
    _durationSpeed = _durationSpeedToB;
    _startTime = TweenClock::EngineTime() + _delay;
    _nextState = ABState::BState;
    _destAlpha = _bState;
    UpdateSystem::StartUpdate(*this);
}

void ABCanvasFader::OnSystemUpdate(float deltaTime) {
    float dt = _ignoreUpdateTimeScale ? TweenClock::EngineDelta() : deltaTime;
    _delay -= dt;
    if (_delay > 0) return;
    float progress = _tweenType == TweenType::Lerp ? (TweenClock::EngineTime() - _startTime) / _durationSpeed
                                                   : _durationSpeed * dt;
    float alpha = TweenExt::DoOperation(_tweenType, Alpha(), _destAlpha, progress);
    SetAlpha(alpha);
    if (std::fabs(alpha - _destAlpha) <= _tolerance) {
        UpdateSystem::StopUpdate(*this);
        if (_nextState == ABState::AState)
            ReachA();
        else
            ReachB();
    }
}

// State A's flags, in the order reaching A applies them.
void ABCanvasFader::ApplyFlagsA() {
    if (_enableGOOnA && _cgGO) _cgGO->SetActive(true);
    if (_disableGOOnA && _cgGO) _cgGO->SetActive(false);
    if (_cg) {
        if (_disableInteractivityOnA) _cg->SetInteractable(false);
        if (_enableInteractivityOnA) _cg->SetInteractable(true);
    }
}

void ABCanvasFader::ApplyFlagsB() {
    if (_enableGOOnB && _cgGO) _cgGO->SetActive(true);
    if (_cg && _enableInteractivityOnB) _cg->SetInteractable(true);
    if (_disableGOOnB && _cgGO) _cgGO->SetActive(false);
    if (_cg && _disableInteractivityOnB) _cg->SetInteractable(false);
}

void ABCanvasFader::ReachA() {
    ApplyFlagsA();
    _currentState = ABState::AState;
    AReached.OnNext({});
}

void ABCanvasFader::ReachB() {
    ApplyFlagsB();
    _currentState = ABState::BState;
    BReached.OnNext({});
}

// A jump applies the state's flags as reaching it would, but reports nothing.
void ABCanvasFader::ForceA() {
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
