/*
 * Writes the balance as text, at once or by counting up to it. AnimateValuesToProfile fixes both
 * ends of the count and registers for system updates; OnSystemUpdate interpolates by total time
 * until Finish unregisters, shows the exact end value and notifies.
 */
#include "game/ui/SoftCurrencyPanel.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "game/frame/Hub.h"
#include "game/frame/UpdateSystem.h"
#include "game/profile/PlayerProfile.h"

namespace UI {

using Profile::PlayerProfile;
using UpdateSys::UpdateSystem;

void SoftCurrencyPanel::Awake() {
    auto& lifetime = gameObject()->LifetimeDisposables();
    lifetime.Add(Data::Hub::ForceRefreshSoftCurrency.Subscribe(
        [this](const Engine::Unit&) { SetValue(PlayerProfile::SoftCurrency()); }));
    if (_updateByDefault)
        lifetime.Add(
            Data::Hub::SoftCurrencyChanged.Subscribe([this](int64_t balance) { SetValue(balance); }));
}

void SoftCurrencyPanel::OnEnable() {
    if (_updateByDefault) SetValue(PlayerProfile::SoftCurrency());
}

void SoftCurrencyPanel::OnDisable() {
    // A count-up cut short by hiding still ends, so whoever waits for it goes on.
    if (_run._animating) Finish();
}

void SoftCurrencyPanel::SetValue(int64_t amount) {
    if (_valueText) _valueText->SetText(std::to_string(amount));
}

void SoftCurrencyPanel::AnimateValuesToProfile(int64_t added) {
    _run._endAmount = PlayerProfile::SoftCurrency();
    // With a balance of 500 and 100 added, the text drops to 400 at once, holds there for the
    // delay and reads 450 halfway through the count.
    _run._startAmount = _run._endAmount - added;
    _run._startTime = UpdateSystem::TimeTotal() + _delayBeforeAnim;
    _run._animating = true;
    SetValue(_run._startAmount);
    UpdateSystem::StartUpdate(*this);
}

void SoftCurrencyPanel::OnSystemUpdate(float) {
    float elapsed = UpdateSystem::TimeTotal() - _run._startTime;
    // Elapsed time is negative during the delay, and the clamp holds the start value. A duration
    // of 0 skips the division and jumps to the end once the delay is over.
    float t = _allocateDuration > 0 ? std::clamp(elapsed / _allocateDuration, 0.0f, 1.0f)
                                    : (elapsed >= 0 ? 1.0f : 0.0f);
    double shown = static_cast<double>(_run._startAmount) +
                   static_cast<double>(_run._endAmount - _run._startAmount) * static_cast<double>(t);
    SetValue(static_cast<int64_t>(std::trunc(shown)));
    if (t >= 1) Finish();
}

void SoftCurrencyPanel::Finish() {
    UpdateSystem::StopUpdate(*this);
    _run._animating = false;
    SetValue(_run._endAmount);
    // Fired last, when the state is settled, so a listener can start another count.
    AnimationComplete.OnNext({});
}

}  // namespace UI
