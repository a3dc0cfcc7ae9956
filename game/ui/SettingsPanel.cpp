/*
 * Folds the settings panel open and shut by tweening the background's height and the scale of the
 * two switches. _isTweening blocks Toggle during a fold: opening ends when the last switch has
 * grown, closing when the background has shrunk. Collapse is the closed pose that Awake, Show and
 * ForceHide start from or return to. Switch clicks write to the profile, and the buttons' looks
 * follow the Hub signals subscribed in Awake.
 */
#include "game/ui/SettingsPanel.h"

#include "engine/tween/TransformTweens.h"
#include "engine/tween/UiTweens.h"
#include "game/frame/Hub.h"
#include "game/frame/SignalExt.h"
#include "game/profile/PlayerProfile.h"

namespace UI {

using Data::Hub;
using Engine::Ease;
using Profile::PlayerProfile;

void SettingsPanel::Awake() {
    // The profile stores "disabled" while the button takes "enabled", hence the negation here and
    // in the subscriptions below.
    if (_vibroBtn) _vibroBtn->SetState(!PlayerProfile::VibroDisabled());
    if (_soundBtn) _soundBtn->SetState(!PlayerProfile::SoundDisabled());
    auto& lifetime = gameObject()->LifetimeDisposables();
    if (_settingsBtn)
        lifetime.Add(_settingsBtn->onClick().Subscribe([this](const Engine::Unit&) { Toggle(); }));
    if (_vibroBtn)
        lifetime.Add(_vibroBtn->OnClick.Subscribe([this](const Engine::Unit&) { ToggleVibroState(); }));
    if (_soundBtn)
        lifetime.Add(_soundBtn->OnClick.Subscribe([this](const Engine::Unit&) { ToggleSoundState(); }));
    if (_rateUsBtn)
        lifetime.Add(_rateUsBtn->onClick().Subscribe([this](const Engine::Unit&) { OnRateUsBtnClick(); }));
    lifetime.Add(Hub::VibroDisabled.Subscribe([this](bool disabled) {
        if (_vibroBtn) _vibroBtn->SetState(!disabled);
    }));
    lifetime.Add(Hub::SoundDisabled.Subscribe([this](bool disabled) {
        if (_soundBtn) _soundBtn->SetState(!disabled);
    }));
    lifetime.Add(Hub::RequestLobbyTransition.Subscribe([this](const Engine::Unit&) { ForceHide(); }));
    _run._isActive = false;
    _run._isTweening = false;
    Collapse();
}

bool SettingsPanel::ShouldShowRateUs() {
    return !PlayerProfile::RateUsData().RateUsDeniedCompletely;
}

void SettingsPanel::SetHeight(float height) {
    if (!_settingsBg) return;
    _settingsBg->SetSizeDelta({_settingsBg->sizeDelta().x, height});
}

void SettingsPanel::Collapse() {
    // Running tweens are stopped before the values are set, or they would go on writing over the
    // closed height and the zero scale.
    if (_settingsBg) Engine::DOKill(*_settingsBg);
    if (_rateUsBtn) _rateUsBtn->gameObject()->SetActive(false);
    SetHeight(_closePanelSize);
    for (auto* button : {_vibroButtonTrm.get(), _soundButtonTrm.get()}) {
        if (!button) continue;
        Engine::DOKill(*button->transform());
        button->transform()->SetLocalScale({0, 0, 0});
    }
}

void SettingsPanel::Toggle() {
    if (_run._isTweening) return;
    if (_run._isActive)
        Hide();
    else
        Show();
}

void SettingsPanel::Show() {
    _run._isTweening = true;
    // Starts from the closed pose, so the tweens below grow from the closed height and zero scale
    // even if Show is called in the middle of a fold.
    Collapse();
    float height = ShouldShowRateUs() ? _panelSize : _panelSizeNoRateUs;
    if (_rateUsBtn) _rateUsBtn->gameObject()->SetActive(ShouldShowRateUs());
    if (_settingsBg)
        Engine::DOSizeDelta(*_settingsBg, {_settingsBg->sizeDelta().x, height}, _timeToShowPanel)
            .SetEase(Ease::InOutBack);
    if (_root) _root->SetActive(true);
    _run._buttonsToShow = 0;
    // Shared by both switches, whose durations are rolled separately: with two, the first to
    // finish takes the count from 2 to 1 and returns, the second takes it to 0 and marks the panel
    // open.
    auto shown = [this] {
        if (--_run._buttonsToShow > 0) return;
        _run._isActive = true;
        _run._isTweening = false;
    };
    // Counted in full before a tween starts, so an early finish cannot reach 0 while another
    // switch is still to come.
    for (auto* button : {_vibroButtonTrm.get(), _soundButtonTrm.get()})
        if (button) ++_run._buttonsToShow;
    if (_run._buttonsToShow == 0) {
        // With no switch to wait for, a count of 1 lets the shared callback reach 0 and mark the
        // panel open at once.
        ++_run._buttonsToShow;
        shown();
        return;
    }
    for (auto* button : {_vibroButtonTrm.get(), _soundButtonTrm.get()})
        if (button)
            Engine::DOScale(*button->transform(), 1.0f, _tweenDurationMinMax.Roll())
                .SetEase(Ease::InOutBack)
                .OnComplete(shown);
}

void SettingsPanel::Hide() {
    // Cleared at the start of the fold, so IsActive is already false while the panel closes.
    _run._isActive = false;
    _run._isTweening = true;
    // The entry does not scale with the switches; it leaves as the panel folds in.
    if (_rateUsBtn) _rateUsBtn->gameObject()->SetActive(false);
    for (auto* button : {_vibroButtonTrm.get(), _soundButtonTrm.get()})
        if (button)
            Engine::DOScale(*button->transform(), Engine::Vector3{0, 0, 1}, _tweenDurationMinMax.Roll())
                .SetEase(Ease::InBack);
    // The background's tween is what clears _isTweening; without a background it must be cleared
    // here, or Toggle would ignore later presses.
    if (!_settingsBg) {
        _run._isTweening = false;
        return;
    }
    Engine::DOSizeDelta(*_settingsBg, {_settingsBg->sizeDelta().x, _closePanelSize}, _timeToShowPanel)
        .SetEase(Ease::InBack)
        .OnComplete([this] { _run._isTweening = false; });
}

void SettingsPanel::ForceHide() {
    // The flags are reset by hand because Collapse stops the tweens whose callbacks would have
    // done it.
    _run._isActive = false;
    _run._isTweening = false;
    Collapse();
}

void SettingsPanel::OnRateUsBtnClick() {
    SignalsFramework::SignalExt::Fire(
        Hub::ShowRateUs,
        Data::RateUs::RateUsRequest{.IsCalledFromSettings = true, .ShouldTransitionToLobby = false});
    Hide();
}

void SettingsPanel::ToggleVibroState() {
    // The button is not touched here; its look changes through the Hub::VibroDisabled
    // subscription.
    PlayerProfile::SetVibroDisabled(!PlayerProfile::VibroDisabled());
}

void SettingsPanel::ToggleSoundState() {
    PlayerProfile::SetSoundDisabled(!PlayerProfile::SoundDisabled());
}

}  // namespace UI
